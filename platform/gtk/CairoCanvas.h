#pragma once
// The canvas of a paint in progress, drawing with its cairo context.

#include <cairo.h>

#include "platform/Canvas.h"

namespace platform::gtk {

class CairoCanvas final : public Canvas {
public:
    // Not owned: GTK lends a context only for the paint in progress.
    explicit CairoCanvas(cairo_t* cr) : m_cr(cr) {}

    cairo_t* Context() const { return m_cr; }

    void Save() override;
    void Restore() override;
    void Scale(double sx, double sy) override;
    void Fill(COLORREF color) override;
    void DrawImage(const Image& image, double x, double y) override;
    void CopyImageStretched(const Image& image, const Rect& dst) override;
    void FillRoundBar(double x, double y, double width, double height,
                      std::span<const GradientStop> gradient) override;

private:
    cairo_t* m_cr;
};

// The cairo context behind a canvas of this backend.
inline cairo_t* ContextOf(Canvas& canvas) {
    return static_cast<CairoCanvas&>(canvas).Context();
}

void SetSourceColor(cairo_t* cr, COLORREF c);

}  // namespace platform::gtk
