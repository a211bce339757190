#include "platform/win32/DibSection.h"

#include <algorithm>
#include <utility>

namespace platform::win32 {

BITMAPINFO DibSection::Info(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down, as an image's rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

DibSection::DibSection(int width, int height) {
    if (width <= 0 || height <= 0) return;
    const BITMAPINFO info = Info(width, height);
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (m_bitmap == nullptr) return;
    m_bits = static_cast<std::uint32_t*>(bits);
    m_size = {width, height};
}

DibSection::DibSection(const Image& image)
    : DibSection(image.HasPixels() ? image.PixelWidth() : 0, image.PixelHeight()) {
    if (m_bitmap != nullptr)
        std::copy_n(image.Pixels(), static_cast<std::size_t>(m_size.cx) * m_size.cy, m_bits);
}

DibSection::~DibSection() {
    if (m_bitmap != nullptr) DeleteObject(m_bitmap);
}

DibSection::DibSection(DibSection&& other) noexcept
    : m_bitmap(std::exchange(other.m_bitmap, nullptr)),
      m_bits(std::exchange(other.m_bits, nullptr)),
      m_size(std::exchange(other.m_size, {})) {}

DibSection& DibSection::operator=(DibSection&& other) noexcept {
    if (this != &other) {
        if (m_bitmap != nullptr) DeleteObject(m_bitmap);
        m_bitmap = std::exchange(other.m_bitmap, nullptr);
        m_bits = std::exchange(other.m_bits, nullptr);
        m_size = std::exchange(other.m_size, {});
    }
    return *this;
}

MemoryDc::MemoryDc(HBITMAP bitmap) : m_dc(CreateCompatibleDC(nullptr)) {
    if (m_dc != nullptr) m_previous = SelectObject(m_dc, bitmap);
}

MemoryDc::~MemoryDc() {
    if (m_dc == nullptr) return;
    SelectObject(m_dc, m_previous);
    DeleteDC(m_dc);
}

}  // namespace platform::win32
