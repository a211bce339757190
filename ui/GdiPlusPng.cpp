#include "ui/GdiPlusPng.h"

#include <optional>

#include "platform/PngImage.h"
#include "platform/Resource.h"
#include "platform/Scale.h"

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
    Decoded decoded =
        m_ahead && m_ahead->id == id ? m_ahead->decoded.get() : Read(id, platform::DesktopScale());
    m_ahead.reset();
    if (!decoded.second) return false;
    m_hBuffer = std::move(decoded.first);
    m_pImage = std::move(decoded.second);
    return true;
}

void CGdiPlusPngResource::DecodeAhead(unsigned id) {
    m_ahead.reset();
    // The scale is the GUI's to tell: asked here, on its thread.
    m_ahead = Ahead{id, std::async(std::launch::async, &CGdiPlusPngResource::Read, id,
                                   platform::DesktopScale())};
}

// Runs on the GUI thread or on a worker: resource lookups, blocks and decoding keep no
// shared state.
CGdiPlusPngResource::Decoded CGdiPlusPngResource::Read(unsigned id, int scale) {
    // Resource ids are 16-bit; larger values name no integer resource.
    if (id > 0xFFFF) return {};
    const std::optional<platform::ResourceData> resource =
        platform::FindProgramResource(platform::kPngResource, id, scale);
    if (!resource || resource->Bytes().empty()) return {};
    std::unique_ptr<platform::MemoryBlock> block = platform::MemoryBlock::CopyOf(resource->Bytes());
    if (!block) return {};
    std::unique_ptr<platform::Image> image = platform::DecodePng(block->Bytes());
    if (image->GetLastStatus() != platform::ImageStatus::Ok) return {};
    image->SetPixelScale(resource->Scale());
    return {std::move(block), std::move(image)};
}

std::unique_ptr<platform::Image> LoadPngImage(unsigned id) {
    const std::optional<platform::ResourceData> resource = platform::FindProgramResource(
        platform::kPngResource, id & 0xFFFF, platform::DesktopScale());
    if (!resource) return nullptr;
    // The image keeps its own decoded pixels, so unlike a lazily decoding image it needs
    // no copy of the bytes kept alive beside it.
    std::unique_ptr<platform::Image> image = platform::DecodePng(resource->Bytes());
    image->SetPixelScale(resource->Scale());
    return image;
}
