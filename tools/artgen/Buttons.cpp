// The button strips: four frames (normal, hover, pressed, disabled) stacked top to bottom.
// Each frame starts from the pixels that lie beneath the button in the window it sits on,
// so the buttons blend into the artwork and carry no fringe of any background colour.

#include <cmath>

#include "Art.h"

namespace artgen {

namespace {

const Rgb kGoldLight = Hex(0xFFE7A6), kGold = Hex(0xD9A94E), kGoldDark = Hex(0x7A4E16);
const Rgb kGrey = Hex(0x5A5D66);

// The strip, each frame holding a copy of the backdrop's pixels under `where`.
Surface StripOver(cairo_surface_t* backdrop, Box where) {
    // All four frames share one surface, frame i starting at row i * where.h.
    Surface strip = NewSurface(where.w, where.h * 4);
    Context cr = NewContext(strip.get());
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr.get());
        cairo_rectangle(cr.get(), 0, i * where.h, where.w, where.h);
        // Without the clip the paint would spill into the neighbouring frames, as the backdrop is
        // larger than one frame.
        cairo_clip(cr.get());
        // Replaces the strip's pixels, alpha included, instead of blending with them.
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        // Places the backdrop's origin so that its pixel (where.x, where.y) lands on the frame's
        // top-left corner. For frame 2 of the close button the origin is (-1208, 108 - 115 = -7),
        // so backdrop row 115 falls on strip row 108.
        cairo_set_source_surface(cr.get(), backdrop, -where.x, i * where.h - where.y);
        cairo_paint(cr.get());
        cairo_restore(cr.get());
    }
    return strip;
}

// The values that differ between frames; RoundButton derives the rest from the size.
struct RoundStyle {
    Rgb disc, ring, glyph;
    double glow;        // opacity of the halo around the ring
    double glyphShift;  // pressed: the glyph sinks by this much
    bool sunken;
};

RoundStyle RoundFrameStyle(Frame frame, Rgb tint) {
    switch (frame) {
        case Frame::Normal:
            return {tint, kGold, Hex(0xFBE3AE), 0, 0, false};
        case Frame::Hover:
            return {Mix(tint, Hex(0xFFB070), 0.35), kGoldLight, Hex(0xFFFFFF), 0.55, 0, false};
        case Frame::Pressed:
            return {Mix(tint, Hex(0x000000), 0.45), kGoldDark, Hex(0xE8CC92), 0, 1, true};
        case Frame::Disabled:
            break;
    }
    // Disabled ends up here and ignores the tint, so every disabled round button has the same
    // grey.
    return {kGrey, Hex(0x8C8C8C), Hex(0xA8A8A8), 0, 0, false};
}

// One round medallion button centred in its frame; `glyph` adds the symbol's path.
void RoundButton(cairo_t* cr, double size, Rgb tint, Frame frame, void (*glyph)(cairo_t*, double)) {
    const RoundStyle s = RoundFrameStyle(frame, tint);
    // The margin of 4 leaves room for the halo: at size 54, r is 23 and the halo is filled out to
    // 25.5, inside the half width of 27.
    const double c = size / 2, r = size / 2 - 4;
    if (s.glow > 0) {
        cairo_arc(cr, c, c, r + 2.5, 0, 2 * M_PI);
        SetPattern(
            cr, Radial(c, c, r - 2, r + 3.8, {{0, Hex(0xFFC46A), s.glow}, {1, Hex(0xFFC46A), 0}}));
        cairo_fill(cr);
    }
    // Ring.
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    SetColour(cr, Hex(0x1A0E05));
    cairo_fill(cr);
    // One unit smaller than the dark circle beneath, which stays visible as a rim; the disc below
    // gets its edge the same way.
    cairo_arc(cr, c, c, r - 1, 0, 2 * M_PI);
    SetPattern(cr, Linear(0, c - r, 0, c + r,
                          {{0, Mix(s.ring, Hex(0xFFFFFF), 0.35)},
                           {0.5, s.ring},
                           {1, Mix(s.ring, Hex(0x000000), 0.45)}}));
    cairo_fill(cr);
    // Disc.
    const double d = r - size * 0.09;
    cairo_arc(cr, c, c, d, 0, 2 * M_PI);
    SetColour(cr, Hex(0x1A0E05));
    cairo_fill(cr);
    cairo_arc(cr, c, c, d - 0.8, 0, 2 * M_PI);
    // Centred above and to the left of the middle, so the disc looks lit from there.
    SetPattern(cr, Radial(c - d * 0.3, c - d * 0.4, d * 0.1, d * 1.4,
                          {{0, Mix(s.disc, Hex(0xFFFFFF), s.sunken ? 0.05 : 0.3)},
                           {0.6, s.disc},
                           {1, Mix(s.disc, Hex(0x000000), 0.5)}}));
    cairo_fill(cr);
    if (s.sunken) {  // inner shadow along the top
        // With y pointing down, angles from 1.1 to 1.9 pi run across the top of the circle.
        cairo_arc(cr, c, c, d - 1.5, M_PI * 1.1, M_PI * 1.9);
        cairo_set_line_width(cr, 2.5);
        SetColour(cr, Hex(0x000000), 0.45);
        cairo_stroke(cr);
    } else {  // glossy cap
        cairo_save(cr);
        cairo_translate(cr, c, c - d * 0.45);
        // Turns the unit circle into a flat ellipse. The path outlives cairo_restore, so it is
        // filled afterwards under the normal scale.
        cairo_scale(cr, d * 0.7, d * 0.38);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        SetColour(cr, Hex(0xFFFFFF), 0.16);
        cairo_fill(cr);
    }
    // Symbol with a dark edge.
    cairo_save(cr);
    // The glyph functions draw around the origin, so it is moved to the centre, one unit lower
    // when pressed. Only the path is kept past the restore.
    cairo_translate(cr, c, c + s.glyphShift);
    glyph(cr, d);
    cairo_restore(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, size * 0.115);
    SetColour(cr, Hex(0x1A0E05), 0.75);
    // Keeps the path for the second, narrower stroke. At size 54 the widths are 6.21 and 3.78,
    // which leaves a dark edge of about 1.2 on each side.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, size * 0.07);
    SetColour(cr, s.glyph);
    cairo_stroke(cr);
}

// Only adds to the path, reaching k from the origin each way; RoundButton does the stroking.
void CrossGlyph(cairo_t* cr, double d) {
    const double k = d * 0.42;
    cairo_move_to(cr, -k, -k);
    cairo_line_to(cr, k, k);
    cairo_move_to(cr, k, -k);
    cairo_line_to(cr, -k, k);
}

void DashGlyph(cairo_t* cr, double d) {
    // The dash lies slightly below the centre, as positive y points down.
    const double k = d * 0.45;
    cairo_move_to(cr, -k, d * 0.12);
    cairo_line_to(cr, k, d * 0.12);
}

Surface RoundStrip(cairo_surface_t* mainImage, Box where, Rgb tint,
                   void (*glyph)(cairo_t*, double)) {
    Surface strip = StripOver(mainImage, where);
    Context cr = NewContext(strip.get());
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr.get());
        cairo_translate(cr.get(), 0, i * where.h);
        // Only the width is passed on, so the box has to be square, as both title-bar buttons are.
        RoundButton(cr.get(), where.w, tint, kFrames[i], glyph);
        cairo_restore(cr.get());
    }
    return strip;
}

}  // namespace

Surface DrawCloseButton(cairo_surface_t* mainImage) {
    return RoundStrip(mainImage, kCloseButton, Hex(0xA3271C), CrossGlyph);
}

Surface DrawMinimiseButton(cairo_surface_t* mainImage) {
    return RoundStrip(mainImage, kMinimiseButton, Hex(0x2F4F86), DashGlyph);
}

Surface DrawDialogButton(cairo_surface_t* dialogBackground, Box where, const char* label,
                         Rgb tint) {
    // The backdrop goes in first; each frame is then painted over its own copy.
    Surface strip = StripOver(dialogBackground, where);
    Context context = NewContext(strip.get());
    cairo_t* cr = context.get();
    const double w = where.w, h = where.h;
    for (int i = 0; i < 4; ++i) {
        const Frame frame = kFrames[i];
        cairo_save(cr);
        cairo_translate(cr, 0, i * h);
        Rgb top = Mix(tint, Hex(0xFFFFFF), 0.25), bottom = Mix(tint, Hex(0x000000), 0.35);
        Rgb border = kGold, text = Hex(0xFFF1CF);
        double shift = 0;
        switch (frame) {
            case Frame::Normal:
                break;
            case Frame::Hover:
                top = Mix(tint, Hex(0xFFFFFF), 0.45);
                bottom = Mix(tint, Hex(0xFFD080), 0.15);
                border = kGoldLight;
                text = Hex(0xFFFFFF);
                break;
            case Frame::Pressed:
                // Puts the light end at the bottom, so the face looks pushed in; both ends are
                // then darkened.
                std::swap(top, bottom);
                top = Mix(top, Hex(0x000000), 0.3);
                bottom = Mix(bottom, Hex(0x000000), 0.3);
                border = kGoldDark;
                text = Hex(0xE6CFA0);
                shift = 1;
                break;
            case Frame::Disabled:
                top = Hex(0x6A6D76);
                bottom = Hex(0x3F424A);
                border = Hex(0x85868C);
                text = Hex(0xA5A7AD);
                break;
        }
        if (frame == Frame::Hover) {
            // Painted before the rim, which covers all but a one-unit edge of it.
            RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 6);
            SetColour(cr, Hex(0xFFC46A), 0.45);
            cairo_fill(cr);
        }
        RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, 5);
        SetColour(cr, Hex(0x1A0E05));
        cairo_fill(cr);
        RoundedRect(cr, 2.5, 2.5, w - 5, h - 5, 4);
        SetPattern(cr, Linear(0, 2, 0, h - 2, {{0, top}, {1, bottom}}));
        // The path is kept so that the border follows the same outline.
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.2);
        SetColour(cr, border);
        cairo_stroke(cr);
        if (frame != Frame::Pressed) {  // sheen on the upper half
            // With a height of 26 this spans rows 4 to 13, ending at the middle.
            RoundedRect(cr, 4, 4, w - 8, h / 2 - 4, 3);
            SetColour(cr, Hex(0xFFFFFF), frame == Frame::Disabled ? 0.06 : 0.12);
            cairo_fill(cr);
        }
        const TextStyle style{"WenQuanYi Zen Hei", 14, false, 6};
        // The extra 3 is half the letter spacing of 6. In a 74 x 26 button the label is centred on
        // (40, 13), or (41, 14) when pressed.
        TextPathCentred(cr, label, style, w / 2 + 3 + shift, h / 2 + shift);
        SetColour(cr, Hex(0x000000), 0.55);
        cairo_set_line_width(cr, 2.5);
        // The stroke straddles the outline and the fill then covers its inner half, leaving about
        // 1.25 of shadow around the letters.
        cairo_stroke_preserve(cr);
        SetColour(cr, text);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    return strip;
}

}  // namespace artgen
