#include "platform/win32/GdiCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/win32/DibSection.h"

namespace platform::win32 {
namespace {

COLORREF Mix(COLORREF a, COLORREF b, double t) {
    auto channel = [t](int x, int y) {
        return static_cast<BYTE>(std::lround(x + (y - x) * std::clamp(t, 0.0, 1.0)));
    };
    return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
               channel(GetBValue(a), GetBValue(b)));
}

COLORREF GradientAt(std::span<const GradientStop> stops, double t) {
    if (stops.empty()) return 0;
    if (t <= stops.front().offset) return stops.front().color;
    for (std::size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].offset) {
            const double span = stops[i].offset - stops[i - 1].offset;
            return Mix(stops[i - 1].color, stops[i].color,
                       span > 0 ? (t - stops[i - 1].offset) / span : 1);
        }
    return stops.back().color;
}

void FillDeviceRect(HDC dc, const RECT& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

}  // namespace

int GdiCanvas::X(double x) const {
    return static_cast<int>(std::lround(x * m_sx));
}

int GdiCanvas::Y(double y) const {
    return static_cast<int>(std::lround(y * m_sy));
}

void GdiCanvas::Save() {
    m_saved.push_back({SaveDC(m_dc), m_sx, m_sy});
}

void GdiCanvas::Restore() {
    if (m_saved.empty()) return;
    RestoreDC(m_dc, m_saved.back().savedDc);
    m_sx = m_saved.back().sx;
    m_sy = m_saved.back().sy;
    m_saved.pop_back();
}

void GdiCanvas::Scale(double sx, double sy) {
    m_sx *= sx;
    m_sy *= sy;
}

void GdiCanvas::Fill(COLORREF color) {
    RECT clip{};
    if (GetClipBox(m_dc, &clip) == NULLREGION) return;
    FillDeviceRect(m_dc, clip, color);
}

void GdiCanvas::DrawImage(const Image& image, double x, double y) {
    if (!image.HasPixels()) return;
    const DibSection pixels(image);
    const MemoryDc memory(pixels.Get());
    if (!pixels || !memory) return;
    // The pixels are premultiplied, as AlphaBlend's per-pixel alpha wants them.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(m_dc, X(x), Y(y), X(x + image.Width()) - X(x), Y(y + image.Height()) - Y(y),
               memory.Get(), 0, 0, image.PixelWidth(), image.PixelHeight(), blend);
}

void GdiCanvas::CopyImageStretched(const Image& image, const Rect& dst) {
    if (!image.HasPixels()) return;
    const BITMAPINFO info = DibSection::Info(image.PixelWidth(), image.PixelHeight());
    SetStretchBltMode(m_dc, HALFTONE);
    SetBrushOrgEx(m_dc, 0, 0, nullptr);
    StretchDIBits(m_dc, X(dst.left), Y(dst.top), X(dst.right) - X(dst.left),
                  Y(dst.bottom) - Y(dst.top), 0, 0, image.PixelWidth(), image.PixelHeight(),
                  image.Pixels(), &info, DIB_RGB_COLORS, SRCCOPY);
}

void GdiCanvas::FillRoundBar(double x, double y, double width, double height,
                             std::span<const GradientStop> gradient) {
    const int left = X(x), top = Y(y), right = X(x + width), bottom = Y(y + height);
    if (right <= left || bottom <= top) return;
    const int diameter = bottom - top;
    HRGN bar = CreateRoundRectRgn(left, top, right + 1, bottom + 1, diameter, diameter);
    const int saved = SaveDC(m_dc);
    ExtSelectClipRgn(m_dc, bar, RGN_AND);
    DeleteObject(bar);
    // One row at a time: the gradient runs from top to bottom.
    for (int row = top; row < bottom; ++row) {
        const double t = (row - top + 0.5) / diameter;
        FillDeviceRect(m_dc, RECT{left, row, right, row + 1}, GradientAt(gradient, t));
    }
    RestoreDC(m_dc, saved);
}

}  // namespace platform::win32
