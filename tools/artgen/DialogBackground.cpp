// The skinned dialogs' backgrounds. Bitmap 177, the confirmation dialog's: the dialog
// writes its title and its question in white over it, so the middle stays dark; the
// buttons sit on the lower row. Bitmap 181, the download progress window's: the same
// frame and plaque, larger, with a sunken groove that the window fills as the download
// goes on.

#include <cmath>

#include "Art.h"

namespace artgen {
namespace {

// Frame, title plaque, a faint rule above the button row at ruleY, and corner studs.
Surface DrawSkinnedDialog(int width, int height, Box t, double ruleY) {
    const double w = width, h = height;
    Surface image = NewSurface(width, height, CAIRO_FORMAT_RGB24);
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
    cairo_move_to(cr, 30, ruleY);
    cairo_line_to(cr, w - 30, ruleY);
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

}  // namespace

Surface DrawDialogBackground() {
    return DrawSkinnedDialog(kDialogWidth, kDialogHeight, kDialogTitle, 65.5);
}

Surface DrawProgressBackground() {
    Surface image = DrawSkinnedDialog(kProgressWidth, kProgressHeight, kProgressTitle, 99.5);
    Context context = NewContext(image.get());
    cairo_t* cr = context.get();
    // The groove: a dark well with a shadowed top edge and a gold rim.
    const Box g = kProgressGroove;
    RoundedRect(cr, g.x + 0.5, g.y + 0.5, g.w - 1, g.h - 1, g.h / 2.0);
    SetPattern(cr, Linear(0, g.y, 0, g.y + g.h, {{0, Hex(0x03040B)}, {1, Hex(0x10142C)}}));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    SetColour(cr, Hex(0xD9A94E), 0.6);
    cairo_stroke(cr);
    cairo_surface_flush(image.get());
    return image;
}

}  // namespace artgen
