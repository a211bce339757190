// Icon 128 and the desktop icon: the emblem, a crested shield bearing a V.

#include <cmath>

#include "Art.h"

namespace artgen {

namespace {

// Coordinates are fractions of the side s and mirror about 0.5, such as 0.62 with 0.38, so a
// change on one side needs its twin on the other.
void ShieldPath(cairo_t* cr, double s) {
    cairo_move_to(cr, s * 0.5, s * 0.08);
    cairo_curve_to(cr, s * 0.62, s * 0.14, s * 0.76, s * 0.16, s * 0.88, s * 0.15);
    cairo_curve_to(cr, s * 0.9, s * 0.5, s * 0.8, s * 0.76, s * 0.5, s * 0.95);
    cairo_curve_to(cr, s * 0.2, s * 0.76, s * 0.1, s * 0.5, s * 0.12, s * 0.15);
    cairo_curve_to(cr, s * 0.24, s * 0.16, s * 0.38, s * 0.14, s * 0.5, s * 0.08);
    cairo_close_path(cr);
}

}  // namespace

// Paints back to front and leaves the line join, line width and source changed on the context.
void PaintEmblem(cairo_t* cr, double s) {
    const Rgb gold = Hex(0xD9A94E), goldLight = Hex(0xFFE7A6), goldDark = Hex(0x7A4E16);
    ShieldPath(cr, s);
    SetColour(cr, Hex(0x1A0E05));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, s * 0.07);
    // The gold fill then hides the inner half of this stroke, leaving a rim of 0.035 * s outside
    // the shield.
    cairo_stroke_preserve(cr);
    SetPattern(cr, Linear(0, s * 0.08, 0, s * 0.95, {{0, goldLight}, {0.45, gold}, {1, goldDark}}));
    cairo_fill(cr);

    cairo_save(cr);
    // Shrinks the same shield to 80% about (0.5, 0.52) * s, moving its tip from 0.08 * s to 0.168
    // * s. The restore comes before the gradient is set, so that stays in unscaled coordinates.
    cairo_translate(cr, s * 0.5, s * 0.52);
    cairo_scale(cr, 0.8, 0.8);
    cairo_translate(cr, -s * 0.5, -s * 0.52);
    ShieldPath(cr, s);
    cairo_restore(cr);
    SetPattern(cr, Radial(s * 0.45, s * 0.35, s * 0.05, s * 0.6,
                          {{0, Hex(0x3B4F94)}, {1, Hex(0x0E1430)}}));
    cairo_fill(cr);

    const TextStyle style{"P052, URW Bookman, Liberation Serif", s * 0.56, true, 0};
    TextPathCentred(cr, "V", style, s * 0.5, s * 0.5);
    // The floor of 1 keeps the letter's outline visible on small icons.
    cairo_set_line_width(cr, std::max(1.0, s * 0.03));
    SetColour(cr, Hex(0x1A0E05));
    cairo_stroke_preserve(cr);
    SetPattern(cr,
               Linear(0, s * 0.25, 0, s * 0.75, {{0, Hex(0xFFF6D0)}, {0.5, gold}, {1, goldDark}}));
    cairo_fill(cr);

    Gem(cr, s * 0.5, s * 0.13, s * 0.07, Hex(0xC0302A));
}

Surface DrawIcon(int size) {
    Surface image = NewSurface(size, size);
    Context cr = NewContext(image.get());
    PaintEmblem(cr.get(), size);
    cairo_surface_flush(image.get());
    return image;
}

}  // namespace artgen
