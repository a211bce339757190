#pragma once
// A Canvas over a GDI device context: the window's paint. The scale is kept here and
// applied to the coordinates, so that clipping regions and pixels stay in device units.

#include <windows.h>

#include <vector>

#include "platform/Canvas.h"

namespace platform::win32 {

class GdiCanvas final : public Canvas {
public:
    explicit GdiCanvas(HDC dc) : m_dc(dc) {}

    void Save() override;
    void Restore() override;
    void Scale(double sx, double sy) override;
    void Fill(COLORREF color) override;
    void DrawImage(const Image& image, double x, double y) override;
    void CopyImageStretched(const Image& image, const Rect& dst) override;
    void FillRoundBar(double x, double y, double width, double height,
                      std::span<const GradientStop> gradient) override;

    HDC Dc() const { return m_dc; }
    // A rectangle of the canvas's coordinates in device pixels.
    RECT ToDevice(const Rect& r) const {
        return RECT{X(r.left), Y(r.top), X(r.right), Y(r.bottom)};
    }

private:
    struct State {
        int savedDc;
        double sx, sy;
    };
    int X(double x) const;
    int Y(double y) const;

    HDC m_dc;
    double m_sx = 1, m_sy = 1;
    std::vector<State> m_saved;
};

}  // namespace platform::win32
