// The PNG decoder: any bytes give an image or a failure, within the pixel budget, and a
// decoded surface is properly premultiplied.

#include <cairo.h>

#include <memory>
#include <span>

#include "FuzzCheck.h"
#include "platform/PngImage.h"
#include "platform/gtk/CairoImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::unique_ptr<platform::Image> image = platform::DecodePng(std::span(data, size));
    const platform::SurfacePtr surfacePixels = platform::gtk::SurfaceOf(*image);
    cairo_surface_t* surface = surfacePixels.get();
    if (image->GetLastStatus() != platform::ImageStatus::Ok) {
        FUZZ_CHECK(surface == nullptr && image->Width() == 0 && image->Height() == 0);
        return 0;
    }
    FUZZ_CHECK(surface != nullptr);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    FUZZ_CHECK(std::uint64_t(width) * std::uint64_t(height) <= std::uint64_t{4096} * 4096);
    const int stride = cairo_image_surface_get_stride(surface);
    const std::uint8_t* pixels = cairo_image_surface_get_data(surface);
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(pixels + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t px = row[x];
            const std::uint32_t a = px >> 24;
            FUZZ_CHECK(((px >> 16) & 0xFF) <= a && ((px >> 8) & 0xFF) <= a && (px & 0xFF) <= a);
        }
    }
    return 0;
}
