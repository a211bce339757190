#pragma once
// A layered window's appearance: its premultiplied pixels at the window's size, the shape
// they give it, and their move to the X server once the window exists there.

#include <gtk/gtk.h>

#include <cstdint>
#include <memory>

#include "platform/Image.h"

namespace platform::gtk {

class LayeredSurface {
public:
    LayeredSurface() = default;
    ~LayeredSurface();
    LayeredSurface(const LayeredSurface&) = delete;
    LayeredSurface& operator=(const LayeredSurface&) = delete;

    // The image scaled to width x height logical pixels, kept at the window's device
    // scale, so that drawing it is a copy.
    void Set(const Image& image, double designWidth, double designHeight, int width, int height,
             int device);
    bool IsSet() const { return m_surface != nullptr; }
    // The region of its pixels of alpha minAlpha and up (owned by the caller).
    cairo_region_t* Shape(std::uint32_t minAlpha) const;
    // Moves the pixels to the server beside window, once; drawing reads them there.
    void KeepOnServer(GdkWindow* window);
    void Paint(cairo_t* cr) const;
    // A copy of the pixels, read back from the server once they are there.
    std::unique_ptr<Image> ReadBack() const;

private:
    cairo_surface_t* m_surface = nullptr;
    mutable cairo_region_t* m_shape = nullptr;  // its pixels of m_shapeAlpha and up
    mutable std::uint32_t m_shapeAlpha = 0;
};

}  // namespace platform::gtk
