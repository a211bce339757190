/*
 * Wraps an image's pixels in a cairo surface and ties shared ownership of them to the surface's
 * lifetime.
 */
#include "platform/gtk/CairoImage.h"

namespace platform::gtk {
namespace {

// Only the address serves as the key, so its content does not matter.
const cairo_user_data_key_t kPixelsKey{};

void ReleasePixels(void* pixels) {
    delete static_cast<std::shared_ptr<std::uint32_t[]>*>(pixels);
}

}  // namespace

SurfacePtr SurfaceOf(const Image& image) {
    if (!image.HasPixels()) return nullptr;
    // cairo only reads a source; the surface is writable for those who made the image.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.Pixels()));
    SurfacePtr surface(cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32,
                                                           image.PixelWidth(), image.PixelHeight(),
                                                           image.PixelWidth() * 4));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    // One more owner of the pixels, on the heap: cairo hands it to ReleasePixels when the last
    // reference to the surface goes, which may be after the caller's SurfacePtr.
    auto* pixels = new std::shared_ptr<std::uint32_t[]>(image.SharedPixels());
    if (cairo_surface_set_user_data(surface.get(), &kPixelsKey, pixels, ReleasePixels) !=
        CAIRO_STATUS_SUCCESS) {
        // cairo does not call the release function when attaching fails.
        delete pixels;
        return nullptr;
    }
    cairo_surface_set_device_scale(surface.get(), image.PixelScale(), image.PixelScale());
    return surface;
}

}  // namespace platform::gtk
