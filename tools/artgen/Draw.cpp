/*
 * Thin helpers over cairo and pango that turn colours, gradients, shapes and text into paths and
 * sources on a context. Path builders such as RoundedRect and TextPathCentred only add to the
 * current path, so the caller picks the source and fills or strokes, while Gem paints at once.
 * NewSurface reads the shared pixel density and stores it in the surface as its device scale,
 * which BoxBlur later reads back to turn units into pixels. SetPixelsPerUnit therefore has to run
 * before the surfaces it should affect.
 */
#include "Draw.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace artgen {

// Linear per channel and not clamped: t = 0 gives a, t = 1 gives b. A channel of 0.2 mixed towards
// white with t = 0.55 becomes 0.2 + 0.8 * 0.55 = 0.64.
Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

namespace {
int g_pixelsPerUnit = 1;
}

void SetPixelsPerUnit(int pixels) {
    g_pixelsPerUnit = pixels;
}

Surface NewSurface(int width, int height, cairo_format_t format) {
    Surface surface(
        cairo_image_surface_create(format, width * g_pixelsPerUnit, height * g_pixelsPerUnit));
    cairo_surface_set_device_scale(surface.get(), g_pixelsPerUnit, g_pixelsPerUnit);
    return surface;
}

Context NewContext(cairo_surface_t* surface) {
    return Context(cairo_create(surface));
}

// Takes ownership of p: the returned Pattern destroys it, so callers must not.
static Pattern WithStops(cairo_pattern_t* p, std::initializer_list<Stop> stops) {
    for (const Stop& s : stops)
        cairo_pattern_add_color_stop_rgba(p, s.offset, s.colour.r, s.colour.g, s.colour.b, s.alpha);
    return Pattern(p);
}

Pattern Linear(double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops) {
    return WithStops(cairo_pattern_create_linear(x0, y0, x1, y1), stops);
}

Pattern Radial(double cx, double cy, double r0, double r1, std::initializer_list<Stop> stops) {
    return WithStops(cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1), stops);
}

void SetColour(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// The context takes its own reference to the pattern, which is why callers can pass a temporary
// that dies right after this call.
void SetPattern(cairo_t* cr, const Pattern& p) {
    cairo_set_source(cr, p.get());
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Without a fresh sub-path, the first arc would be joined by a line to whatever point the path
    // ended on.
    cairo_new_sub_path(cr);
    // Y grows downwards, so rising angles run clockwise: top right, bottom right, bottom left, top
    // left. Cairo adds the straight sides between arcs itself. Keep r at or below half the shorter
    // side, or the corners overlap.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Polygon(cairo_t* cr, std::initializer_list<Point> points) {
    bool first = true;
    for (const Point& p : points) {
        first ? cairo_move_to(cr, p.x, p.y) : cairo_line_to(cr, p.x, p.y);
        first = false;
    }
    cairo_close_path(cr);
}

void Diamond(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_move_to(cr, cx, cy - ry);
    cairo_line_to(cr, cx + rx, cy);
    cairo_line_to(cr, cx, cy + ry);
    cairo_line_to(cr, cx - rx, cy);
    cairo_close_path(cr);
}

// One box pass along rows (step 1) or columns (step = stride) over one channel.
static void BoxPass(std::uint8_t* base, int count, int length, int lineStep, int step, int radius) {
    // Results are written over the source, so each line is copied first; otherwise the running sum
    // would subtract values that are already blurred.
    std::vector<int> line(static_cast<std::size_t>(length));
    const int window = 2 * radius + 1;
    for (int l = 0; l < count; ++l) {
        std::uint8_t* p = base + static_cast<std::ptrdiff_t>(l) * lineStep;
        for (int i = 0; i < length; ++i) line[static_cast<std::size_t>(i)] = p[i * step];
        int sum = 0;
        // Samples beyond the ends count as zero but the divisor stays the full window, so content
        // touching the border fades there.
        for (int i = -radius; i <= radius; ++i)
            if (i >= 0 && i < length) sum += line[static_cast<std::size_t>(i)];
        for (int i = 0; i < length; ++i) {
            p[i * step] = static_cast<std::uint8_t>((sum + window / 2) / window);
            const int out = i - radius, in = i + radius + 1;
            if (out >= 0) sum -= line[static_cast<std::size_t>(out)];
            if (in < length) sum += line[static_cast<std::size_t>(in)];
        }
    }
}

void BoxBlur(cairo_surface_t* surface, int units) {
    double scale = 1, unused = 1;
    cairo_surface_get_device_scale(surface, &scale, &unused);
    // Sizes read from the surface below are in pixels, so the radius must be too: 5 units at scale
    // 2 is 10 pixels.
    const int radius = static_cast<int>(units * scale);
    // Pending drawing must reach memory before the bytes are touched directly, and mark_dirty
    // afterwards tells cairo that they changed.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int bpp = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8 ? 1 : 4;
    std::uint8_t* data = cairo_image_surface_get_data(surface);
    for (int pass = 0; pass < 3; ++pass)
        for (int c = 0; c < bpp; ++c) {
            BoxPass(data + c, h, w, stride, bpp, radius);
            BoxPass(data + c, w, h, bpp, stride, radius);
        }
    cairo_surface_mark_dirty(surface);
}

// Expects an empty current path, since the first arc would otherwise join it, and r above zero,
// since a zero scale puts the context into an error state. The source is left white.
void Gem(cairo_t* cr, double cx, double cy, double r, Rgb base) {
    const Rgb dark = Mix(base, Hex(0x000000), 0.6);
    const Rgb light = Mix(base, Hex(0xFFFFFF), 0.55);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    SetPattern(cr, Radial(cx - r * 0.3, cy - r * 0.35, r * 0.1, r * 1.3,
                          {{0, light}, {0.45, base}, {1, dark}}));
    cairo_fill(cr);
    // Facets: an inner octagon and spokes, faintly lighter.
    cairo_save(cr);
    cairo_set_line_width(cr, std::max(0.6, r * 0.06));
    SetColour(cr, light, 0.35);
    for (int i = 0; i < 8; ++i) {
        // The eighth-pi offset gives the octagon a flat top edge instead of a point.
        const double a = i * M_PI / 4 + M_PI / 8;
        const double x = cx + std::cos(a) * r * 0.55, y = cy + std::sin(a) * r * 0.55;
        i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Highlight.
    cairo_save(cr);
    // A unit circle under a squashed scale gives an ellipse. Restoring the matrix before the fill
    // keeps the shape, as cairo's save and restore do not cover the path.
    cairo_translate(cr, cx - r * 0.32, cy - r * 0.4);
    cairo_scale(cr, r * 0.34, r * 0.2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    SetColour(cr, Hex(0xFFFFFF), 0.75);
    cairo_fill(cr);
}

// The caller owns the layout and must g_object_unref it.
static PangoLayout* MakeLayout(cairo_t* cr, const std::string& text, const TextStyle& style) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string(style.family.c_str());
    // Absolute size avoids the points-to-pixels conversion by font resolution; pango counts in
    // 1/PANGO_SCALE units.
    pango_font_description_set_absolute_size(font, style.pixelSize * PANGO_SCALE);
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    if (style.letterSpacing != 0) {
        PangoAttrList* attrs = pango_attr_list_new();
        pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(
                                          static_cast<int>(style.letterSpacing * PANGO_SCALE)));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

void TextExtents(cairo_t* cr, const std::string& text, const TextStyle& style, double* width,
                 double* height) {
    PangoLayout* layout = MakeLayout(cr, text, style);
    PangoRectangle ink;
    pango_layout_get_pixel_extents(layout, &ink, nullptr);
    *width = ink.width;
    *height = ink.height;
    g_object_unref(layout);
}

void TextPathCentred(cairo_t* cr, const std::string& text, const TextStyle& style, double cx,
                     double cy) {
    PangoLayout* layout = MakeLayout(cr, text, style);
    PangoRectangle ink;
    pango_layout_get_pixel_extents(layout, &ink, nullptr);
    // Centres the visible ink rather than the layout box. With ink.x = 2, width 20 and cx = 100
    // the layout starts at 88, so the ink spans 90 to 110.
    cairo_move_to(cr, cx - ink.x - ink.width / 2.0, cy - ink.y - ink.height / 2.0);
    pango_cairo_layout_path(cr, layout);
    g_object_unref(layout);
}

double Random::Next() {
    m_state = m_state * 1664525u + 1013904223u;
    // Drops the low 8 bits, the weakest of such a generator, and divides the remaining 24 by 2^24,
    // so 1.0 is never reached.
    return (m_state >> 8) / 16777216.0;
}

}  // namespace artgen
