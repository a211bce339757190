#include "platform/Graphics.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32/DibSection.h"
#include "platform/win32/GdiCanvas.h"

namespace platform {

// The image's pixels in a 32-bit section, selected into a memory device context once.
struct Graphics::Source {
    explicit Source(const Image& image)
        : pixels(image), dc(pixels.Get()), pixelScale(image.PixelScale()) {}
    win32::DibSection pixels;
    win32::MemoryDc dc;
    int pixelScale;
};

Graphics::Graphics(std::unique_ptr<Source> source) : m_source(std::move(source)) {}

std::unique_ptr<Graphics> Graphics::FromImage(const Image& image) {
    auto source = std::make_unique<Source>(image);
    if (!source->pixels || !source->dc) return nullptr;
    return std::unique_ptr<Graphics>(new Graphics(std::move(source)));
}

Graphics::~Graphics() = default;

void Graphics::DrawImageRectRect(Canvas& canvas, const Rect& dst, const Rect& src) const {
    auto* paint = dynamic_cast<win32::GdiCanvas*>(&canvas);
    if (paint == nullptr || dst.Width() <= 0 || dst.Height() <= 0 || src.Width() <= 0 ||
        src.Height() <= 0)
        return;
    // The source in the image's pixels; nothing comes from beyond its edges (AlphaBlend
    // would refuse the whole draw), so what lies outside is cut from both rectangles.
    const int s = m_source->pixelScale;
    const RECT to = paint->ToDevice(dst);
    const double xPerPixel = static_cast<double>(to.right - to.left) / (src.Width() * s);
    const double yPerPixel = static_cast<double>(to.bottom - to.top) / (src.Height() * s);
    const LONG left = std::max(0, src.left * s), top = std::max(0, src.top * s);
    const LONG right = std::min<LONG>(m_source->pixels.Size().cx, src.right * s);
    const LONG bottom = std::min<LONG>(m_source->pixels.Size().cy, src.bottom * s);
    if (right <= left || bottom <= top) return;
    const auto at = [](LONG origin, double perPixel, LONG offset) {
        return origin + static_cast<LONG>(offset * perPixel + 0.5);
    };
    const LONG x0 = at(to.left, xPerPixel, left - src.left * s);
    const LONG y0 = at(to.top, yPerPixel, top - src.top * s);
    const LONG x1 = at(to.left, xPerPixel, right - src.left * s);
    const LONG y1 = at(to.top, yPerPixel, bottom - src.top * s);
    if (x1 <= x0 || y1 <= y0) return;
    SetStretchBltMode(paint->Dc(), HALFTONE);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(paint->Dc(), x0, y0, x1 - x0, y1 - y0, m_source->dc.Get(), left, top, right - left,
               bottom - top, blend);
}

}  // namespace platform
