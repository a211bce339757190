/*
 * Turns the alpha channel of an image surface into a cairo region by scanning each row for runs of
 * sufficiently opaque pixels. A surface with a device scale is first redrawn at one pixel a unit,
 * so that the scan can take pixel positions as units.
 */
#include "platform/gtk/AlphaRegion.h"

#include <cmath>
#include <cstddef>

namespace platform {

namespace {

// A surface of more pixels than units (a device scale above 1) in one pixel a unit.
cairo_surface_t* OnePixelPerUnit(cairo_surface_t* surface) {
    double sx = 1, sy = 1;
    cairo_surface_get_device_scale(surface, &sx, &sy);
    // The extra reference lets the caller destroy the result the same way in both cases.
    if (sx == 1 && sy == 1) return cairo_surface_reference(surface);
    // Rounding up keeps a partly covered last unit: 101 pixels at scale 2 are 50.5 units, so 51.
    const int width = static_cast<int>(std::ceil(cairo_image_surface_get_width(surface) / sx));
    const int height = static_cast<int>(std::ceil(cairo_image_surface_get_height(surface) / sy));
    cairo_surface_t* units = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(units);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    return units;
}

}  // namespace

cairo_region_t* RegionFromAlpha(cairo_surface_t* scaled, std::uint32_t minAlpha) {
    cairo_surface_t* surface = OnePixelPerUnit(scaled);
    cairo_region_t* region = cairo_region_create();
    // Pending drawing must reach the pixels before they are read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t{y} * stride);
        int x = 0;
        while (x < width) {
            while (x < width && (row[x] >> 24) < minAlpha) ++x;
            const int start = x;
            while (x < width && (row[x] >> 24) >= minAlpha) ++x;
            if (x > start) {
                // With opaque pixels 3 to 7 in a row, start is 3 and x stops at 8, giving a width
                // of 5.
                const cairo_rectangle_int_t run{start, y, x - start, 1};
                cairo_region_union_rectangle(region, &run);
            }
        }
    }
    cairo_surface_destroy(surface);
    return region;
}

}  // namespace platform
