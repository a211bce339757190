#pragma once
// A layered window's appearance: its premultiplied pixels in a 32-bit DIB section, as
// UpdateLayeredWindow takes them. Pixels of alpha 0 let the mouse through.

#include <windows.h>

#include "platform/Image.h"

namespace platform::win32 {

class LayeredSurface {
public:
    LayeredSurface() = default;
    ~LayeredSurface();
    LayeredSurface(const LayeredSurface&) = delete;
    LayeredSurface& operator=(const LayeredSurface&) = delete;

    // A copy of image's pixels: premultiplied ARGB32 words are the DIB's BGRA bytes.
    bool Set(const Image& image);
    bool IsSet() const { return m_bitmap != nullptr; }
    SIZE Size() const { return m_size; }
    // Makes the pixels window's whole appearance, its top-left corner at dst (screen).
    bool ApplyTo(HWND window, POINT dst) const;

private:
    HBITMAP m_bitmap = nullptr;
    SIZE m_size{};
};

}  // namespace platform::win32
