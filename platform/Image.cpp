/*
 * Allocates and copies pixel blocks. An image either has pixels and their dimensions, or has
 * neither and a status that says why.
 */
#include "platform/Image.h"

#include <algorithm>
#include <new>

namespace platform {

Image::Image(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        m_status = ImageStatus::InvalidData;
        return;
    }
    // Left uninitialised: a decoder writes every pixel, and the skin is 4 MB.
    m_pixels = std::shared_ptr<std::uint32_t[]>(
        new (std::nothrow) std::uint32_t[static_cast<std::size_t>(pixelWidth) * pixelHeight]);
    if (m_pixels == nullptr) {
        m_status = ImageStatus::OutOfMemory;
        return;
    }
    // Set only once the block exists, so a failed image keeps 0 by 0.
    m_width = pixelWidth;
    m_height = pixelHeight;
}

void Image::SetPixelScale(int scale) {
    // Width and Height divide by the scale, so anything below 1 is ignored, as is any scale
    // without pixels.
    if (m_pixels != nullptr && scale >= 1) m_pixelScale = scale;
}

std::unique_ptr<Image> Image::Copy() const {
    if (m_pixels == nullptr) return nullptr;
    auto copy = std::make_unique<Image>(m_width, m_height);
    if (!copy->HasPixels()) return nullptr;
    std::copy_n(m_pixels.get(), static_cast<std::size_t>(m_width) * m_height, copy->Pixels());
    copy->SetPixelScale(m_pixelScale);
    return copy;
}

}  // namespace platform
