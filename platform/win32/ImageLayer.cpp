#include "platform/ImageLayer.h"

#include <windows.h>

#include "platform/PngImage.h"

namespace platform {
namespace {

constexpr std::uintptr_t kToken = 1;

// What the buttons draw with: a 32-bit section composited with its alpha.
bool DrawingUsable() {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 1;
    info.bmiHeader.biHeight = -1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP source = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    void* targetBits = nullptr;
    HBITMAP target = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &targetBits, nullptr, 0);
    HDC from = CreateCompatibleDC(nullptr);
    HDC to = CreateCompatibleDC(nullptr);
    bool ok = source != nullptr && target != nullptr && from != nullptr && to != nullptr;
    if (ok) {
        *static_cast<std::uint32_t*>(bits) = 0x80800000u;
        SelectObject(from, source);
        SelectObject(to, target);
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        ok = AlphaBlend(to, 0, 0, 1, 1, from, 0, 0, 1, 1, blend) != FALSE;
    }
    if (from != nullptr) DeleteDC(from);
    if (to != nullptr) DeleteDC(to);
    if (source != nullptr) DeleteObject(source);
    if (target != nullptr) DeleteObject(target);
    return ok;
}

}  // namespace

ImageLayerStatus StartImageLayer(std::uintptr_t* token) {
    if (token != nullptr) *token = 0;
    if (!PngDecoderUsable()) return ImageLayerStatus::DecoderUnavailable;
    if (!DrawingUsable()) return ImageLayerStatus::DrawingUnavailable;
    if (token != nullptr) *token = kToken;
    return ImageLayerStatus::Ok;
}

}  // namespace platform
