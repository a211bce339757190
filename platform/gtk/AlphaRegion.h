#pragma once
// The pixels of a premultiplied ARGB32 surface that are at least so opaque, as a region:
// what shapes a window to its appearance.

#include <cairo.h>

#include <cstdint>

namespace platform {

// The region (surface units, horizontal runs) of the pixels whose alpha is at least
// minAlpha; a surface of a device scale above 1 is first averaged down to one pixel a
// unit. The caller owns it.
cairo_region_t* RegionFromAlpha(cairo_surface_t* surface, std::uint32_t minAlpha);

}  // namespace platform
