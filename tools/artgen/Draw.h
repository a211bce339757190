#pragma once
// Small drawing helpers shared by the pictures: colours, gradients, paths, soft masks and
// text through pango.

#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

namespace artgen {

struct Rgb {
    double r, g, b;
};

// 0xRRGGBB.
constexpr Rgb Hex(std::uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}
Rgb Mix(Rgb a, Rgb b, double t);

struct Stop {
    double offset;
    Rgb colour;
    double alpha = 1.0;
};

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct PatternDeleter {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;
using Pattern = std::unique_ptr<cairo_pattern_t, PatternDeleter>;

// The pictures are drawn in design units; surfaces hold this many pixels a unit (1, or 2
// for the artwork at twice the resolution) and carry it as their device scale.
void SetPixelsPerUnit(int pixels);
// A surface of width x height units.
Surface NewSurface(int width, int height, cairo_format_t format = CAIRO_FORMAT_ARGB32);
Context NewContext(cairo_surface_t* surface);

Pattern Linear(double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops);
Pattern Radial(double cx, double cy, double r0, double r1, std::initializer_list<Stop> stops);
void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void SetPattern(cairo_t* cr, const Pattern& p);

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
struct Point {
    double x, y;
};
// A closed polygon through the points.
void Polygon(cairo_t* cr, std::initializer_list<Point> points);
// A diamond centred on (cx, cy).
void Diamond(cairo_t* cr, double cx, double cy, double rx, double ry);

// Blurs the alpha (and colour) of an ARGB32 or A8 surface in place: three box passes,
// roughly a gaussian of the given radius (in units). Pixels farther than 3 * radius from anything
// opaque stay exactly transparent.
void BoxBlur(cairo_surface_t* surface, int radius);

// A cut gem: a faceted disc with a highlight, for settings and keystones.
void Gem(cairo_t* cr, double cx, double cy, double r, Rgb base);

// Text laid out by pango at the current point's origin (top-left of the layout box).
struct TextStyle {
    std::string family;  // comma-separated fallback list
    double pixelSize = 12;
    bool bold = false;
    double letterSpacing = 0;  // pixels
};
// Size of the laid-out text in pixels.
void TextExtents(cairo_t* cr, const std::string& text, const TextStyle& style, double* width,
                 double* height);
// Adds the outline of the text, centred on (cx, cy), to the current path.
void TextPathCentred(cairo_t* cr, const std::string& text, const TextStyle& style, double cx,
                     double cy);

// Deterministic pseudo-random numbers, so every build draws the same picture.
class Random {
public:
    explicit Random(std::uint32_t seed) : m_state(seed) {}
    double Next();  // [0, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }

private:
    std::uint32_t m_state;
};

}  // namespace artgen
