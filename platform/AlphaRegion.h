#pragma once
// The pixels of a premultiplied ARGB32 surface that are at least so opaque, as a region:
// what shapes a window to its appearance.

#include <cairo.h>

#include <cstdint>

namespace platform {

// The region (surface pixels, horizontal runs) of the pixels whose alpha is at least
// minAlpha. The caller owns it.
cairo_region_t* RegionFromAlpha(cairo_surface_t* surface, std::uint32_t minAlpha);

}  // namespace platform
