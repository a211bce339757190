#include "platform/gtk/CairoImage.h"

namespace platform::gtk {

SurfacePtr SurfaceOf(const Image& image) {
    if (!image.HasPixels()) return nullptr;
    // cairo only reads a source; the surface is writable for those who made the image.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.Pixels()));
    SurfacePtr surface(cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32,
                                                           image.PixelWidth(), image.PixelHeight(),
                                                           image.PixelWidth() * 4));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_set_device_scale(surface.get(), image.PixelScale(), image.PixelScale());
    return surface;
}

}  // namespace platform::gtk
