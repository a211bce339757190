#include "platform/win32/LayeredSurface.h"

namespace platform::win32 {

bool LayeredSurface::Set(const Image& image) {
    DibSection pixels(image);
    if (!pixels) return false;
    m_pixels = std::move(pixels);
    return true;
}

bool LayeredSurface::ApplyTo(HWND window, POINT dst) const {
    if (!m_pixels) return false;
    const MemoryDc memory(m_pixels.Get());
    HDC screen = GetDC(nullptr);
    POINT origin{0, 0};
    SIZE size = m_pixels.Size();
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const BOOL done = UpdateLayeredWindow(window, screen, &dst, &size, memory.Get(), &origin, 0,
                                          &blend, ULW_ALPHA);
    ReleaseDC(nullptr, screen);
    return done != FALSE;
}

}  // namespace platform::win32
