// PNG 155: the main window's skin. A gothic arch on the left holds a moonlit landscape with
// a castle, a dragon and a cloaked swordsman under the game's title; a framed panel on the
// right holds the browser, the title-bar buttons and the footer. Everything outside the
// outline is fully transparent, the edge is anti-aliased and a soft shadow falls below.
//
// The fills are flat or vertical gradients wherever possible: unfiltered rows of constant
// colour compress into long matches, which is what keeps decoding this image fast.

#include <cmath>
#include <string>
#include <vector>

#include "Art.h"

namespace artgen {

namespace {

// The outline: the arch, the panel and the crest above the panel.
constexpr double kArchLeft = 30, kArchRight = 566, kArchSpring = 172, kBottom = 692;
constexpr double kArchApexX = 298, kArchApexY = 16;
constexpr double kPanelLeft = 526, kPanelRight = 1298, kPanelTop = 86;
constexpr double kCrestX = 917, kCrestTop = 52;
constexpr double kHeroShift = -44;

const Rgb kGoldLight = Hex(0xFFE7A6), kGold = Hex(0xD9A94E), kGoldDark = Hex(0x7A4E16);
const Rgb kInk = Hex(0x07060D);

void CornerRect(cairo_t* cr, double x0, double y0, double x1, double y1, double tl, double tr,
                double br, double bl) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - tr, y0 + tr, tr, -M_PI / 2, 0);
    cairo_arc(cr, x1 - br, y1 - br, br, 0, M_PI / 2);
    cairo_arc(cr, x0 + bl, y1 - bl, bl, M_PI / 2, M_PI);
    cairo_arc(cr, x0 + tl, y0 + tl, tl, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ArchPath(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, kArchLeft, kBottom - 20);
    cairo_line_to(cr, kArchLeft, kArchSpring);
    cairo_curve_to(cr, kArchLeft, 84, 196, 24, kArchApexX, kArchApexY);
    cairo_curve_to(cr, 400, 24, kArchRight, 84, kArchRight, kArchSpring);
    cairo_line_to(cr, kArchRight, kBottom);
    cairo_line_to(cr, kArchLeft + 20, kBottom);
    cairo_arc(cr, kArchLeft + 20, kBottom - 20, 20, M_PI / 2, M_PI);
    cairo_close_path(cr);
}

void PanelPath(cairo_t* cr) {
    CornerRect(cr, kPanelLeft, kPanelTop, kPanelRight, kBottom, 24, 24, 24, 0);
}

// The crest's upper edge, from its left foot over the apex to its right foot; scale 1 is
// the full crest, smaller values the inlay inside it.
void CrestEdge(cairo_t* cr, double scale) {
    const double foot = kPanelTop + 8, w = 74 * scale, top = foot - (foot - kCrestTop) * scale;
    cairo_move_to(cr, kCrestX - w, foot);
    cairo_curve_to(cr, kCrestX - w * 0.55, foot - 2, kCrestX - w * 0.3, top + 16 * scale, kCrestX,
                   top);
    cairo_curve_to(cr, kCrestX + w * 0.3, top + 16 * scale, kCrestX + w * 0.55, foot - 2,
                   kCrestX + w, foot);
}

void CrestPath(cairo_t* cr) {
    cairo_new_sub_path(cr);
    CrestEdge(cr, 1);
    cairo_close_path(cr);
}

void OutlinePath(cairo_t* cr) {
    ArchPath(cr);
    PanelPath(cr);
    CrestPath(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, kArchApexX, kArchApexY + 6, 15, 0, 2 * M_PI);
}

// A gold band along a path: dark rim, metal, highlight. Half of each stroke lies outside
// the outline and is cut by the clip, so the bands read as a bevel on the inside.
void GoldFrame(cairo_t* cr, void (*path)(cairo_t*), double width) {
    cairo_save(cr);
    path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, width + 5);
    SetColour(cr, Hex(0x1A0E05));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, width);
    SetPattern(
        cr,
        Linear(
            0, 0, 0, kMainHeight,
            {{0, kGoldLight}, {0.18, kGold}, {0.5, kGoldDark}, {0.75, kGold}, {1, Hex(0x5E3A0F)}}));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, width * 0.35);
    SetColour(cr, kGoldLight, 0.55);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A scroll ornament: two curls meeting at a diamond, drawn around (0, 0) pointing right.
void Scroll(cairo_t* cr, double x, double y, double scale, double angle) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, scale, scale);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int side : {-1, 1}) {
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, 10, side * 2, 22, side * 10, 30, side * 4);
        cairo_curve_to(cr, 36, 0, 30, side * -6, 25, side * -2);
    }
    cairo_set_line_width(cr, 2.4);
    SetColour(cr, Hex(0x1A0E05), 0.8);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, kGold);
    cairo_stroke(cr);
    Diamond(cr, 0, 0, 5, 7);
    SetColour(cr, kGoldLight);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.8);
    SetColour(cr, kGoldDark);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Sky(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, kArchRight, kBottom);
    SetPattern(cr, Linear(0, kArchApexY, 0, 520,
                          {{0, Hex(0x070B24)},
                           {0.3, Hex(0x16184A)},
                           {0.58, Hex(0x452A66)},
                           {0.8, Hex(0xA24F6E)},
                           {1, Hex(0xF0A05A)}}));
    cairo_fill(cr);

    Random rng(7);
    for (int i = 0; i < 170; ++i) {
        const double x = rng.Range(kArchLeft, kArchRight), y = rng.Range(20, 360);
        const double r = rng.Next() < 0.85 ? rng.Range(0.5, 1.1) : rng.Range(1.2, 1.8);
        const double a = rng.Range(0.35, 0.95) * (1.0 - y / 480);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        SetColour(cr, Mix(Hex(0xFFFFFF), Hex(0xBFD4FF), rng.Next()), a);
        cairo_fill(cr);
        if (r > 1.5) {  // glint
            cairo_set_line_width(cr, 0.6);
            SetColour(cr, Hex(0xFFFFFF), a * 0.6);
            cairo_move_to(cr, x - 5, y);
            cairo_line_to(cr, x + 5, y);
            cairo_move_to(cr, x, y - 5);
            cairo_line_to(cr, x, y + 5);
            cairo_stroke(cr);
        }
    }
}

void Moon(cairo_t* cr, double cx, double cy, double r) {
    cairo_arc(cr, cx, cy, r * 2.6, 0, 2 * M_PI);
    SetPattern(
        cr, Radial(cx, cy, r * 0.9, r * 2.6,
                   {{0, Hex(0xFFE9C0), 0.45}, {0.4, Hex(0xF6C58A), 0.14}, {1, Hex(0xF6C58A), 0}}));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    SetPattern(cr, Radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, r * 1.2,
                          {{0, Hex(0xFFFBEA)}, {0.7, Hex(0xF8E2B0)}, {1, Hex(0xE9C585)}}));
    cairo_fill(cr);
    const double craters[][3] = {{-0.35, -0.1, 0.18},
                                 {0.2, 0.3, 0.22},
                                 {0.3, -0.35, 0.12},
                                 {-0.1, 0.45, 0.1},
                                 {0.5, 0.05, 0.09}};
    for (const auto& c : craters) {
        cairo_arc(cr, cx + c[0] * r, cy + c[1] * r, c[2] * r, 0, 2 * M_PI);
        SetColour(cr, Hex(0xC9A46A), 0.28);
        cairo_fill(cr);
    }
}

// A bat-winged dragon in flight, facing right, silhouetted against the moon.
struct Wing {
    double sx, sy, wx, wy;  // shoulder, wrist
    double f[3][2];         // finger tips, outermost first
    double rx, ry;          // where the membrane meets the body
};

void WingPath(cairo_t* cr, const Wing& w) {
    cairo_move_to(cr, w.sx, w.sy);
    cairo_curve_to(cr, w.sx, w.sy - 16, w.wx - 6, w.wy + 10, w.wx, w.wy);
    cairo_line_to(cr, w.f[0][0], w.f[0][1]);
    double px = w.f[0][0], py = w.f[0][1];
    const double next[][2] = {{w.f[1][0], w.f[1][1]}, {w.f[2][0], w.f[2][1]}, {w.rx, w.ry}};
    for (const auto& n : next) {
        // Each scallop bows towards the wrist.
        const double mx = (px + n[0]) / 2, my = (py + n[1]) / 2;
        const double cx = mx + (w.wx - mx) * 0.35, cy = my + (w.wy - my) * 0.35;
        cairo_curve_to(cr, cx, cy, cx, cy, n[0], n[1]);
        px = n[0];
        py = n[1];
    }
    cairo_close_path(cr);
}

void Dragon(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    const Wing far{14, -6, 30, -40, {{22, -80}, {4, -58}, {-2, -32}}, 0, 2};
    WingPath(cr, far);
    SetColour(cr, Hex(0x281C45));
    cairo_fill(cr);

    // Tail, body, neck and head in one outline.
    cairo_move_to(cr, -84, 32);
    cairo_curve_to(cr, -62, 18, -46, 6, -20, 2);
    cairo_curve_to(cr, 0, -2, 14, -6, 26, -12);
    cairo_curve_to(cr, 34, -18, 40, -25, 48, -27);
    cairo_line_to(cr, 61, -24);
    cairo_line_to(cr, 63, -20);
    cairo_line_to(cr, 51, -18);
    cairo_curve_to(cr, 42, -14, 34, -6, 24, 3);
    cairo_curve_to(cr, 12, 11, -4, 14, -20, 12);
    cairo_curve_to(cr, -44, 14, -60, 28, -84, 32);
    cairo_close_path(cr);
    Diamond(cr, -88, 33, 5, 4);  // the tail's spade
    // Horns and tucked legs.
    cairo_move_to(cr, 47, -26);
    cairo_line_to(cr, 38, -36);
    cairo_line_to(cr, 44, -26);
    cairo_close_path(cr);
    cairo_move_to(cr, -10, 10);
    cairo_line_to(cr, -18, 22);
    cairo_line_to(cr, -12, 22);
    cairo_line_to(cr, -4, 11);
    cairo_close_path(cr);
    const Wing near{8, -4, 10, -46, {{-24, -86}, {-36, -52}, {-38, -24}}, -14, 6};
    WingPath(cr, near);
    SetColour(cr, Hex(0x1B1333));
    cairo_fill(cr);
    // Finger bones, faintly lit.
    cairo_set_line_width(cr, 0.9);
    SetColour(cr, Hex(0x5A4770), 0.8);
    for (const auto& f : near.f) {
        cairo_move_to(cr, near.wx, near.wy);
        cairo_line_to(cr, f[0], f[1]);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A ridge of peaks from left to right; returns the path closed along the bottom.
void Ridge(cairo_t* cr, std::uint32_t seed, double base, double amplitude, int peaks,
           double bottom) {
    Random rng(seed);
    cairo_move_to(cr, 0, bottom);
    const double step = kArchRight / peaks;
    for (int i = 0; i <= peaks; ++i) {
        const double x = i * step;
        const double peak = base - amplitude * rng.Range(0.35, 1.0);
        const double valley = base - amplitude * rng.Range(0.0, 0.3);
        cairo_line_to(cr, x, valley);
        cairo_line_to(cr, x + step * rng.Range(0.35, 0.65), peak);
    }
    cairo_line_to(cr, kArchRight + 40, base);
    cairo_line_to(cr, kArchRight + 40, bottom);
    cairo_close_path(cr);
}

void Castle(cairo_t* cr) {
    const Rgb stone = Hex(0x20183A);
    // The spire of rock it stands on.
    cairo_move_to(cr, 96, 470);
    cairo_curve_to(cr, 122, 440, 132, 420, 146, 402);
    cairo_line_to(cr, 262, 402);
    cairo_curve_to(cr, 276, 424, 290, 446, 318, 470);
    cairo_close_path(cr);
    // Towers: body rectangles with pointed roofs.
    struct Tower {
        double x0, x1, top, roof;
    };
    const Tower towers[] = {
        {150, 172, 346, 316}, {176, 218, 318, 276}, {226, 246, 336, 302}, {250, 262, 366, 348}};
    for (const Tower& t : towers) {
        cairo_rectangle(cr, t.x0, t.top, t.x1 - t.x0, 404 - t.top);
        cairo_move_to(cr, t.x0 - 3, t.top + 1);
        cairo_line_to(cr, (t.x0 + t.x1) / 2, t.roof);
        cairo_line_to(cr, t.x1 + 3, t.top + 1);
        cairo_close_path(cr);
    }
    cairo_rectangle(cr, 146, 372, 118, 32);                                   // curtain wall
    for (double x = 148; x < 262; x += 8) cairo_rectangle(cr, x, 367, 5, 6);  // battlements
    SetColour(cr, stone);
    cairo_fill(cr);
    // Banner on the keep.
    cairo_move_to(cr, 197, 277);
    cairo_line_to(cr, 197, 258);
    cairo_set_line_width(cr, 1.2);
    SetColour(cr, stone);
    cairo_stroke(cr);
    cairo_move_to(cr, 198, 258);
    cairo_curve_to(cr, 206, 256, 210, 264, 218, 261);
    cairo_line_to(cr, 198, 268);
    cairo_close_path(cr);
    SetColour(cr, Hex(0x9E2A2A));
    cairo_fill(cr);
    // Lit windows.
    const double windows[][2] = {{158, 356}, {188, 330}, {204, 330}, {196, 352}, {233, 348},
                                 {160, 384}, {212, 386}, {240, 382}, {254, 376}};
    for (const auto& w : windows) {
        cairo_rectangle(cr, w[0], w[1], 3, 5);
        SetColour(cr, Hex(0xFFC865));
        cairo_fill(cr);
    }
}

void Pines(cairo_t* cr, std::uint32_t seed, double baseY, Rgb colour) {
    Random rng(seed);
    for (double x = 20; x < kArchRight; x += rng.Range(9, 22)) {
        const double h = rng.Range(18, 42), w = h * 0.32;
        const double y = baseY + rng.Range(-6, 8);
        cairo_move_to(cr, x, y - h);
        for (int tier = 1; tier <= 3; ++tier) {
            const double ty = y - h + h * tier / 3.0;
            cairo_line_to(cr, x + w * tier / 3.0 + 2, ty);
            cairo_line_to(cr, x + w * tier / 6.0, ty - 2);
        }
        cairo_line_to(cr, x - w * 0.5, y);
        for (int tier = 3; tier >= 1; --tier) {
            const double ty = y - h + h * tier / 3.0;
            cairo_line_to(cr, x - w * tier / 6.0, ty - 2);
            cairo_line_to(cr, x - w * tier / 3.0 - 2, ty);
        }
        cairo_close_path(cr);
        cairo_rectangle(cr, x - 1, y - 2, 2, 6);
    }
    SetColour(cr, colour);
    cairo_fill(cr);
}

// The swordsman: cloak in the wind, hood up, hands on the pommel of a planted sword.
void HeroShape(cairo_t* cr) {
    // Hood and head.
    cairo_move_to(cr, 452, 346);
    cairo_curve_to(cr, 466, 344, 486, 350, 490, 368);
    cairo_curve_to(cr, 493, 382, 488, 394, 480, 400);
    cairo_line_to(cr, 454, 404);
    cairo_curve_to(cr, 448, 390, 446, 372, 452, 346);
    cairo_close_path(cr);
    // Shoulders, torso and belt.
    cairo_move_to(cr, 448, 398);
    cairo_curve_to(cr, 466, 394, 490, 394, 504, 404);
    cairo_curve_to(cr, 510, 420, 506, 446, 498, 478);
    cairo_line_to(cr, 452, 480);
    cairo_curve_to(cr, 444, 450, 440, 420, 448, 398);
    cairo_close_path(cr);
    // Arms reaching forward to the pommel.
    cairo_move_to(cr, 494, 404);
    cairo_curve_to(cr, 512, 420, 520, 444, 526, 462);
    cairo_line_to(cr, 514, 468);
    cairo_curve_to(cr, 506, 450, 496, 438, 488, 426);
    cairo_close_path(cr);
    // Legs and boots, a little apart.
    Polygon(cr, {{456, 476}, {478, 478}, {474, 560}, {472, 598}, {454, 600}, {458, 560}});
    Polygon(cr, {{476, 478}, {498, 476}, {504, 556}, {514, 596}, {494, 600}, {486, 558}});
    // Cloak flowing to the left, tattered at the hem.
    cairo_move_to(cr, 452, 400);
    cairo_curve_to(cr, 430, 408, 404, 430, 384, 452);
    cairo_curve_to(cr, 362, 476, 340, 500, 318, 512);
    for (const Point& p : std::initializer_list<Point>{{344, 516},
                                                       {330, 534},
                                                       {360, 532},
                                                       {352, 552},
                                                       {384, 544},
                                                       {382, 566},
                                                       {410, 552},
                                                       {418, 574}})
        cairo_line_to(cr, p.x, p.y);
    cairo_curve_to(cr, 436, 556, 448, 530, 458, 490);
    cairo_close_path(cr);
    // The sword: pommel, grip, guard and a blade driven into the rock.
    cairo_arc(cr, 520, 456, 5, 0, 2 * M_PI);
    cairo_rectangle(cr, 517.5, 458, 5, 16);
    cairo_rectangle(cr, 502, 473, 36, 5);
    cairo_move_to(cr, 515, 478);
    cairo_line_to(cr, 525, 478);
    cairo_line_to(cr, 523, 600);
    cairo_line_to(cr, 517, 600);
    cairo_close_path(cr);
}

// Draws the shape lit from the upper left: a warm rim on the edges facing the moon.
void Hero(cairo_t* cr) {
    Surface mask = NewSurface(kMainWidth, kMainHeight, CAIRO_FORMAT_A8);
    {
        Context m = NewContext(mask.get());
        cairo_translate(m.get(), kHeroShift, 0);
        HeroShape(m.get());
        cairo_fill(m.get());
    }
    SetColour(cr, Hex(0xF3B46E));
    cairo_mask_surface(cr, mask.get(), 0, 0);
    cairo_push_group(cr);
    SetColour(cr, kInk);
    cairo_mask_surface(cr, mask.get(), 2.2, 1.6);
    cairo_pop_group_to_source(cr);
    cairo_mask_surface(cr, mask.get(), 0, 0);
    // Moonlight along the blade.
    cairo_move_to(cr, 519 + kHeroShift, 482);
    cairo_line_to(cr, 518.6 + kHeroShift, 596);
    cairo_set_line_width(cr, 1.2);
    SetColour(cr, Hex(0xDDE6FF), 0.7);
    cairo_stroke(cr);
}

void Landscape(cairo_t* cr) {
    Sky(cr);
    Moon(cr, 420, 246, 52);
    Dragon(cr, 412, 262, 0.95);

    Ridge(cr, 11, 420, 90, 6, kBottom);
    SetPattern(cr, Linear(0, 320, 0, 470, {{0, Hex(0x6B4B86)}, {1, Hex(0x8C5E7E)}}));
    cairo_fill(cr);
    Castle(cr);
    Ridge(cr, 23, 486, 62, 9, kBottom);
    SetPattern(cr, Linear(0, 420, 0, 520, {{0, Hex(0x33284F)}, {1, Hex(0x463258)}}));
    cairo_fill(cr);

    // Mist in the valley.
    cairo_rectangle(cr, 0, 470, kArchRight, 90);
    SetPattern(cr,
               Linear(0, 470, 0, 560,
                      {{0, Hex(0xE7A18A), 0}, {0.5, Hex(0xE7A18A), 0.32}, {1, Hex(0xE7A18A), 0}}));
    cairo_fill(cr);

    Ridge(cr, 37, 560, 34, 7, kBottom);
    SetColour(cr, Hex(0x1B1730));
    cairo_fill(cr);
    Pines(cr, 41, 556, Hex(0x141126));

    // The ledge in front, rising to the right where the swordsman stands.
    cairo_move_to(cr, 0, 650);
    cairo_curve_to(cr, 120, 630, 250, 640, 320, 618);
    cairo_curve_to(cr, 380, 600, 430, 602, 470, 598);
    cairo_curve_to(cr, 510, 596, 540, 600, kArchRight + 10, 604);
    cairo_line_to(cr, kArchRight + 10, kBottom);
    cairo_line_to(cr, 0, kBottom);
    cairo_close_path(cr);
    SetPattern(cr, Linear(0, 596, 0, kBottom, {{0, Hex(0x100D1D)}, {1, Hex(0x05040A)}}));
    cairo_fill(cr);
    cairo_move_to(cr, 320, 618);
    cairo_curve_to(cr, 380, 600, 430, 602, 470, 598);
    cairo_curve_to(cr, 510, 596, 540, 600, kArchRight + 10, 604);
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, Hex(0xF3B46E), 0.5);
    cairo_stroke(cr);

    Hero(cr);
}

void Title(cairo_t* cr) {
    const TextStyle style{"P052, URW Bookman, Liberation Serif", 66, true, 4};
    const double cx = kArchApexX, cy = 118;

    // Warm glow behind the letters.
    Surface glow = NewSurface(kMainWidth, kMainHeight, CAIRO_FORMAT_A8);
    {
        Context g = NewContext(glow.get());
        TextPathCentred(g.get(), "VARNOSK", style, cx, cy);
        cairo_set_line_width(g.get(), 10);
        cairo_stroke_preserve(g.get());
        cairo_fill(g.get());
    }
    BoxBlur(glow.get(), 5);
    SetColour(cr, Hex(0xFFB060), 0.55);
    cairo_mask_surface(cr, glow.get(), 0, 0);

    TextPathCentred(cr, "VARNOSK", style, cx, cy);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 7);
    SetColour(cr, Hex(0x2A1606));
    cairo_stroke_preserve(cr);
    SetPattern(cr, Linear(0, cy - 34, 0, cy + 34,
                          {{0, Hex(0xFFF6D0)},
                           {0.42, Hex(0xF2CD72)},
                           {0.5, Hex(0xB06E1C)},
                           {0.62, Hex(0xE6AE56)},
                           {1, Hex(0x6E3F10)}}));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    SetColour(cr, Hex(0xFFF4D6), 0.6);
    cairo_stroke(cr);

    // Subtitle between two rules.
    const TextStyle sub{"WenQuanYi Zen Hei", 21, false, 9};
    TextPathCentred(cr, "瓦诺斯克", sub, cx, cy + 52);
    SetColour(cr, Hex(0x1A0E05), 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    SetColour(cr, Hex(0xF1DDA8));
    cairo_fill(cr);
    for (int side : {-1, 1}) {
        cairo_move_to(cr, cx + side * 70, cy + 52);
        cairo_line_to(cr, cx + side * 170, cy + 52);
        cairo_set_line_width(cr, 1.4);
        SetColour(cr, kGold);
        cairo_stroke(cr);
        Diamond(cr, cx + side * 176, cy + 52, 4, 5);
        cairo_fill(cr);
    }
}

void PanelContent(cairo_t* cr) {
    PanelPath(cr);
    SetPattern(cr, Linear(0, kPanelTop, 0, kBottom,
                          {{0, Hex(0x1C2344)}, {0.5, Hex(0x121733)}, {1, Hex(0x0A0D20)}}));
    cairo_fill(cr);

    // Header: the section's name and a rule that stops short of the buttons.
    const TextStyle head{"WenQuanYi Zen Hei", 20, false, 4};
    TextPathCentred(cr, "账号登录", head, 614, 143);
    SetColour(cr, Hex(0xF1D38E));
    cairo_fill(cr);
    cairo_move_to(cr, 668, 143);
    cairo_line_to(cr, 1150, 143);
    SetPattern(cr, Linear(668, 0, 1150, 0, {{0, kGold, 0.9}, {1, kGold, 0}}));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    Diamond(cr, 668, 143, 4, 5);
    SetColour(cr, kGoldLight);
    cairo_fill(cr);

    // The plate under the title-bar buttons.
    RoundedRect(cr, 1163, 106, 110, 78, 30);
    SetPattern(cr, Linear(0, 106, 0, 184, {{0, Hex(0x0A0D1E)}, {1, Hex(0x151B38)}}));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, kGold, 0.8);
    cairo_stroke(cr);

    // The browser's frame; the browser covers the dark inside once the portal shows.
    const Box b = kBrowser;
    RoundedRect(cr, b.x - 10, b.y - 10, b.w + 20, b.h + 20, 7);
    SetColour(cr, Hex(0x1A0E05));
    cairo_fill(cr);
    RoundedRect(cr, b.x - 9, b.y - 9, b.w + 18, b.h + 18, 6);
    SetPattern(cr, Linear(0, b.y - 9, 0, b.y + b.h + 9,
                          {{0, kGold}, {0.5, kGoldDark}, {1, Hex(0xB88A3E)}}));
    cairo_fill(cr);
    RoundedRect(cr, b.x - 6.5, b.y - 6.5, b.w + 13, b.h + 13, 5);
    cairo_set_line_width(cr, 1);
    SetColour(cr, kGoldLight, 0.6);
    cairo_stroke(cr);
    RoundedRect(cr, b.x - 4, b.y - 4, b.w + 8, b.h + 8, 4);
    SetColour(cr, Hex(0x1A0E05));
    cairo_fill(cr);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    // Shaded across rather than down: rows that repeat the row above decode fastest.
    SetPattern(cr, Linear(b.x, 0, b.x + b.w, 0,
                          {{0, Hex(0x05070F)}, {0.5, Hex(0x10152E)}, {1, Hex(0x05070F)}}));
    cairo_fill(cr);
    // Gems on three corners; the fourth lies under the minimise button.
    Gem(cr, b.x - 4.5, b.y - 4.5, 6.5, Hex(0x2E7FB8));
    Gem(cr, b.x - 4.5, b.y + b.h + 4.5, 6.5, Hex(0x2E7FB8));
    Gem(cr, b.x + b.w + 4.5, b.y + b.h + 4.5, 6.5, Hex(0x2E7FB8));

    // What shows there while the portal loads.
    cairo_save(cr);
    cairo_translate(cr, b.x + b.w / 2.0 - 60, b.y + b.h / 2.0 - 90);
    cairo_push_group(cr);
    PaintEmblem(cr, 120);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.22);
    cairo_restore(cr);
    const TextStyle wait{"WenQuanYi Zen Hei", 15, false, 2};
    TextPathCentred(cr, "正在连接服务器…", wait, b.x + b.w / 2.0, b.y + b.h / 2.0 + 60);
    SetColour(cr, Hex(0x7F88AC));
    cairo_fill(cr);

    // Footer: the health advisory that game launchers carry.
    const TextStyle note{"WenQuanYi Zen Hei", 12, false, 1};
    const double fx = b.x + b.w / 2.0;
    TextPathCentred(cr, "抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。", note, fx, 648);
    TextPathCentred(cr, "适度游戏益脑，沉迷游戏伤身。合理安排时间，享受健康生活。", note, fx, 667);
    SetColour(cr, Hex(0x9C8A66));
    cairo_fill(cr);

    // A chain of diamonds down the right-hand margin.
    const double mx = 1246;
    cairo_move_to(cr, mx, 232);
    cairo_line_to(cr, mx, 600);
    cairo_set_line_width(cr, 1);
    SetColour(cr, kGold, 0.6);
    cairo_stroke(cr);
    for (double y = 240; y <= 600; y += 40) {
        Diamond(cr, mx, y, y == 420 ? 7 : 4, y == 420 ? 10 : 6);
        SetColour(cr, y == 420 ? kGoldLight : kGold);
        cairo_fill(cr);
    }
    Gem(cr, mx, 420, 4, Hex(0xB8322A));
}

// Drawn over the panel's frame, which it sits on.
void Crest(cairo_t* cr) {
    CrestPath(cr);
    SetPattern(cr, Linear(0, kCrestTop, 0, kPanelTop + 8,
                          {{0, kGoldLight}, {0.6, kGold}, {1, kGoldDark}}));
    cairo_fill(cr);
    CrestEdge(cr, 1);
    cairo_set_line_width(cr, 2);
    SetColour(cr, Hex(0x1A0E05));
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    CrestEdge(cr, 0.7);
    cairo_close_path(cr);
    SetPattern(cr,
               Linear(0, kCrestTop, 0, kPanelTop + 8, {{0, Hex(0x1C2344)}, {1, Hex(0x0A0D20)}}));
    cairo_fill(cr);
    Gem(cr, kCrestX, kPanelTop - 6, 8, Hex(0x2E7FB8));
    Scroll(cr, kCrestX - 12, kPanelTop - 5, 0.75, M_PI);
    Scroll(cr, kCrestX + 12, kPanelTop - 5, 0.75, 0);
}

void Ornaments(cairo_t* cr) {
    GoldFrame(
        cr, [](cairo_t* c) { PanelPath(c); }, 14);
    // A thin inner line around the panel.
    RoundedRect(cr, kPanelLeft + 16, kPanelTop + 14, kPanelRight - kPanelLeft - 30,
                kBottom - kPanelTop - 28, 14);
    cairo_set_line_width(cr, 1);
    SetColour(cr, kGold, 0.45);
    cairo_stroke(cr);

    Gem(cr, kArchApexX, kArchApexY + 6, 10, Hex(0xC0302A));
    Crest(cr);
    Scroll(cr, kArchLeft + 14, kArchSpring + 6, 0.8, -M_PI / 2);
    Scroll(cr, kArchLeft + 14, kBottom - 34, 0.8, -M_PI / 2);
    Scroll(cr, kPanelRight - 18, kPanelTop + 24, 0.7, M_PI * 0.75);
    Scroll(cr, kPanelRight - 18, kBottom - 24, 0.7, -M_PI * 0.75);
}

}  // namespace

Surface DrawMainImage() {
    Surface image = NewSurface(kMainWidth, kMainHeight);
    cairo_t* cr = cairo_create(image.get());

    // The shadow: the outline, blurred, dropped a little. Kept below half opacity so that a
    // one-bit shape cut at alpha 128 leaves it out.
    Surface shadow = NewSurface(kMainWidth, kMainHeight, CAIRO_FORMAT_A8);
    {
        Context s = NewContext(shadow.get());
        OutlinePath(s.get());
        cairo_fill(s.get());
    }
    BoxBlur(shadow.get(), 4);
    SetColour(cr, Hex(0x000000), 0.45);
    cairo_mask_surface(cr, shadow.get(), 0, 5);

    // The body, cut by the anti-aliased outline.
    cairo_save(cr);
    OutlinePath(cr);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, 0, 0, kMainWidth, kMainHeight);
    SetColour(cr, Hex(0x0A0D20));
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_save(cr);
    ArchPath(cr);
    cairo_clip(cr);
    Landscape(cr);
    Title(cr);
    cairo_restore(cr);
    GoldFrame(cr, ArchPath, 12);
    PanelContent(cr);
    Ornaments(cr);
    cairo_restore(cr);

    cairo_destroy(cr);
    cairo_surface_flush(image.get());
    return image;
}

}  // namespace artgen
