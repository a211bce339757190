#pragma once
// Reading pixels back from cairo image surfaces in tests.

#include <cairo.h>

#include <cstdint>

#include "platform/Image.h"

namespace testsupport {

// The pixel as cairo stores it: 0xAARRGGBB, colour premultiplied by alpha for ARGB32.
std::uint32_t PixelAt(cairo_surface_t* surface, int x, int y);
// The same of an image's pixels.
inline std::uint32_t PixelAt(const platform::Image& image, int x, int y) {
    return image.PixelAt(x, y);
}

inline std::uint32_t AlphaOf(std::uint32_t argb) {
    return argb >> 24;
}
inline std::uint32_t RedOf(std::uint32_t argb) {
    return (argb >> 16) & 0xFF;
}
inline std::uint32_t GreenOf(std::uint32_t argb) {
    return (argb >> 8) & 0xFF;
}
inline std::uint32_t BlueOf(std::uint32_t argb) {
    return argb & 0xFF;
}

}  // namespace testsupport
