/*
 * Reads one pixel directly from an image surface's memory, after a flush that completes pending
 * drawing.
 */
#include "support/Pixels.h"

namespace testsupport {

std::uint32_t PixelAt(cairo_surface_t* surface, int x, int y) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // The stride is in bytes and may exceed 4 * width, so the row offset is applied before the
    // cast.
    return reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
}

}  // namespace testsupport
