#pragma once
// A layered window's appearance: its premultiplied pixels in a 32-bit DIB section, as
// UpdateLayeredWindow takes them. Pixels of alpha 0 let the mouse through.

#include <windows.h>

#include "platform/Image.h"
#include "platform/win32/DibSection.h"

namespace platform::win32 {

class LayeredSurface {
public:
    // A copy of image's pixels: premultiplied ARGB32 words are the DIB's BGRA bytes.
    bool Set(const Image& image);
    bool IsSet() const { return static_cast<bool>(m_pixels); }
    SIZE Size() const { return m_pixels.Size(); }
    // Makes the pixels window's whole appearance, its top-left corner at dst (screen).
    bool ApplyTo(HWND window, POINT dst) const;

private:
    DibSection m_pixels;
};

}  // namespace platform::win32
