// Bitmap 177: the confirmation dialog's background. The dialog writes its title and its
// question in white over it, so the middle stays dark; the buttons sit on the lower row.

#include <cmath>

#include "Art.h"

namespace artgen {

Surface DrawDialogBackground() {
    const double w = kDialogWidth, h = kDialogHeight;
    Surface image = NewSurface(kDialogWidth, kDialogHeight, CAIRO_FORMAT_RGB24);
    Context context = NewContext(image.get());
    cairo_t* cr = context.get();
    const Rgb gold = Hex(0xD9A94E), goldLight = Hex(0xFFE7A6), rim = Hex(0x1A0E05);

    cairo_rectangle(cr, 0, 0, w, h);
    SetPattern(cr,
               Linear(0, 0, 0, h, {{0, Hex(0x1E2548)}, {0.45, Hex(0x121733)}, {1, Hex(0x0A0D20)}}));
    cairo_fill(cr);

    // Frame: dark rim, gold band, thin inner line.
    cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
    cairo_set_line_width(cr, 1);
    SetColour(cr, rim);
    cairo_stroke(cr);
    cairo_rectangle(cr, 2, 2, w - 4, h - 4);
    cairo_set_line_width(cr, 2);
    SetPattern(cr, Linear(0, 0, 0, h, {{0, goldLight}, {0.5, gold}, {1, Hex(0x7A4E16)}}));
    cairo_stroke(cr);
    cairo_rectangle(cr, 5.5, 5.5, w - 11, h - 11);
    cairo_set_line_width(cr, 1);
    SetColour(cr, gold, 0.45);
    cairo_stroke(cr);

    // The title's plaque, a shade darker, with rules and diamonds either side.
    const Box t = kDialogTitle;
    RoundedRect(cr, t.x - 6, t.y + 1.5, t.w + 12, 24, 6);
    SetColour(cr, Hex(0x090C1A));
    cairo_fill_preserve(cr);
    SetColour(cr, gold, 0.7);
    cairo_stroke(cr);
    const double ty = t.y + 13.5;
    for (int side : {-1, 1}) {
        const double inner = side < 0 ? t.x - 12 : t.x + t.w + 12;
        const double outer = side < 0 ? 18 : w - 18;
        cairo_move_to(cr, inner, ty);
        cairo_line_to(cr, outer, ty);
        cairo_set_line_width(cr, 1);
        SetPattern(cr, Linear(inner, 0, outer, 0, {{0, gold}, {1, gold, 0.1}}));
        cairo_stroke(cr);
        Diamond(cr, inner, ty, 3, 4);
        SetColour(cr, goldLight);
        cairo_fill(cr);
    }

    // A faint rule above the buttons.
    cairo_move_to(cr, 30, 65.5);
    cairo_line_to(cr, w - 30, 65.5);
    SetPattern(cr, Linear(30, 0, w - 30, 0, {{0, gold, 0}, {0.5, gold, 0.35}, {1, gold, 0}}));
    cairo_stroke(cr);

    // Corner studs.
    for (int corner = 0; corner < 4; ++corner) {
        const double x = corner % 2 ? w - 9 : 9, y = corner / 2 ? h - 9 : 9;
        Diamond(cr, x, y, 3, 3);
        SetColour(cr, goldLight);
        cairo_fill(cr);
    }
    cairo_surface_flush(image.get());
    return image;
}

}  // namespace artgen
