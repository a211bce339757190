#include "platform/win32/LayeredSurface.h"

#include <cstring>

namespace platform::win32 {

LayeredSurface::~LayeredSurface() {
    if (m_bitmap) DeleteObject(m_bitmap);
}

bool LayeredSurface::Set(const Image& image) {
    if (!image.HasPixels()) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.PixelWidth();
    info.bmiHeader.biHeight = -image.PixelHeight();  // top-down, as the image's rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr) return false;
    std::memcpy(bits, image.Pixels(),
                static_cast<std::size_t>(image.PixelWidth()) * image.PixelHeight() * 4);
    if (m_bitmap) DeleteObject(m_bitmap);
    m_bitmap = bitmap;
    m_size = {image.PixelWidth(), image.PixelHeight()};
    return true;
}

bool LayeredSurface::ApplyTo(HWND window, POINT dst) const {
    if (m_bitmap == nullptr) return false;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, m_bitmap);
    POINT origin{0, 0};
    SIZE size = m_size;
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const BOOL done =
        UpdateLayeredWindow(window, screen, &dst, &size, memory, &origin, 0, &blend, ULW_ALPHA);
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return done != FALSE;
}

}  // namespace platform::win32
