#pragma once
// Our images as cairo sees them: a surface over an image's own pixels, without a copy.

#include <cairo.h>

#include <memory>

#include "platform/Image.h"

namespace platform {

struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

namespace gtk {

// An ARGB32 surface that reads and writes the image's pixels, at its pixel scale (the device
// scale, so that drawing it takes design units); null for an image without pixels. The
// pixels stay while the surface does, as a surface keeps its own.
SurfacePtr SurfaceOf(const Image& image);

}  // namespace gtk
}  // namespace platform
