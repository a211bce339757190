#include "ui/GdiPlusPng.h"

#include <optional>

#include "platform/PngImage.h"
#include "platform/Resource.h"

CGdiPlusPng::~CGdiPlusPng() {
    m_pImage.reset();
}

CGdiPlusPngResource::~CGdiPlusPngResource() {
    Empty();
}

void CGdiPlusPngResource::Empty() {
    m_pImage.reset();
    m_hBuffer.reset();
}

bool CGdiPlusPngResource::Load(unsigned id) {
    Empty();
    // Resource ids are 16-bit; larger values name no integer resource.
    if (id > 0xFFFF) return false;
    const std::optional<platform::ResourceData> resource =
        platform::FindResource(platform::RT_PNG, id);
    if (!resource || resource->Bytes().empty()) return false;
    m_hBuffer = platform::MemoryBlock::CopyOf(resource->Bytes());
    if (!m_hBuffer) return false;
    std::unique_ptr<platform::Image> image = platform::DecodePng(m_hBuffer->Bytes());
    if (image->GetLastStatus() != platform::ImageStatus::Ok) {
        m_hBuffer.reset();
        return false;
    }
    m_pImage = std::move(image);
    return true;
}

std::unique_ptr<platform::Image> LoadPngImage(unsigned id) {
    const std::optional<platform::ResourceData> resource =
        platform::FindResource(platform::RT_PNG, id & 0xFFFF);
    if (!resource) return nullptr;
    // The image keeps its own decoded pixels, so unlike a lazily decoding image it needs
    // no copy of the bytes kept alive beside it.
    return platform::DecodePng(resource->Bytes());
}
