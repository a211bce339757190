/*
 * Checks that cairo is recent enough and can set up drawing on a one-pixel image.
 */
#include "platform/ImageLayer.h"

#include <cairo.h>

namespace platform {

bool ImageDrawingUsable() {
    if (cairo_version() < CAIRO_VERSION_ENCODE(1, 10, 0)) return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    // cairo reports failure through an object's status, not a null pointer, so both can be
    // destroyed either way.
    cairo_t* cr = cairo_create(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
                    cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace platform
