/*
 * Measures a dialog template's font with pango and returns its base units: the average letter
 * width and the font's height, both in pixels. The font is set up at a fixed resolution, so the
 * result does not follow the desktop's own setting.
 */
#include <pango/pangocairo.h>

#include <cstdlib>

#include "platform/DialogTemplate.h"
#include "platform/Utf8.h"

namespace platform {
namespace {

// The screen's resolution: the program works in physical pixels at 96 dots per inch.
constexpr int kDpi = 96;

// Rounds to the nearest pixel, halves away from zero: 9 points give (864 + 36) / 72 = 12, and 8
// points give 804 / 72 = 11. The sign is put back last, so negative sizes mirror positive ones.
int PixelsOfPoints(int points) {
    const long long p = static_cast<long long>(points) * kDpi;
    return static_cast<int>((std::llabs(p) + 36) / 72 * (p < 0 ? -1 : 1));
}

}  // namespace

DialogBaseUnits DialogFontBaseUnits(const DialogTemplate& t) {
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    pango_cairo_context_set_resolution(context, kDpi);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, ToUtf8(t.fontFace).c_str());
    // An absolute size is in pango units per pixel, so pango does not scale it by the resolution
    // again.
    pango_font_description_set_absolute_size(font, PixelsOfPoints(t.pointSize) * PANGO_SCALE);
    pango_font_description_set_weight(
        font, t.weight > 0 ? static_cast<PangoWeight>(t.weight) : PANGO_WEIGHT_NORMAL);

    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", -1);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    PangoFontMetrics* metrics = pango_context_get_metrics(context, font, nullptr);
    const int height = PANGO_PIXELS(pango_font_metrics_get_ascent(metrics) +
                                    pango_font_metrics_get_descent(metrics));
    pango_font_metrics_unref(metrics);
    g_object_unref(layout);
    pango_font_description_free(font);
    g_object_unref(context);
    // The text has 52 letters, so width / 26 is twice the average, and adding 1 before halving
    // rounds it up: a width of 338 gives 13, then 14 / 2 = 7.
    return {(logical.width / 26 + 1) / 2, height};
}

}  // namespace platform
