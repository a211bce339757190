#include "platform/AlphaRegion.h"

namespace platform {

cairo_region_t* RegionFromAlpha(cairo_surface_t* surface, std::uint32_t minAlpha) {
    cairo_region_t* region = cairo_region_create();
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        int x = 0;
        while (x < width) {
            while (x < width && (row[x] >> 24) < minAlpha) ++x;
            const int start = x;
            while (x < width && (row[x] >> 24) >= minAlpha) ++x;
            if (x > start) {
                const cairo_rectangle_int_t run{start, y, x - start, 1};
                cairo_region_union_rectangle(region, &run);
            }
        }
    }
    return region;
}

}  // namespace platform
