/*
 * Draws solid fills, images and rounded gradient bars on a borrowed cairo context. Save, Restore
 * and Scale go straight to cairo, so they govern the drawing calls that follow. Images come in as
 * surfaces from SurfaceOf, and one that yields no surface is not drawn. The stretched copy and the
 * bar put the context back as they found it, while Fill and DrawImage leave their source set on
 * it.
 */
#include "platform/gtk/CairoCanvas.h"

#include <cmath>

#include "platform/gtk/CairoImage.h"

namespace platform::gtk {
namespace {

// A COLORREF holds red in its lowest byte and blue in the third: 0x0000FF is pure red and gives
// 1.0 here, 0.0 for the other two.
double Red(COLORREF c) {
    return (c & 0xFF) / 255.0;
}
double Green(COLORREF c) {
    return ((c >> 8) & 0xFF) / 255.0;
}
double Blue(COLORREF c) {
    return ((c >> 16) & 0xFF) / 255.0;
}

}  // namespace

void SetSourceColor(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, Red(c), Green(c), Blue(c));
}

void CairoCanvas::Save() {
    cairo_save(m_cr);
}

void CairoCanvas::Restore() {
    cairo_restore(m_cr);
}

void CairoCanvas::Scale(double sx, double sy) {
    cairo_scale(m_cr, sx, sy);
}

void CairoCanvas::Fill(COLORREF color) {
    SetSourceColor(m_cr, color);
    cairo_paint(m_cr);
}

void CairoCanvas::DrawImage(const Image& image, double x, double y) {
    const SurfacePtr surface = SurfaceOf(image);
    if (!surface) return;
    cairo_set_source_surface(m_cr, surface.get(), x, y);
    cairo_paint(m_cr);
}

void CairoCanvas::CopyImageStretched(const Image& image, const Rect& dst) {
    const SurfacePtr surface = SurfaceOf(image);
    const int w = image.Width(), h = image.Height();
    if (!surface || w <= 0 || h <= 0) return;
    cairo_save(m_cr);
    cairo_rectangle(m_cr, dst.left, dst.top, dst.Width(), dst.Height());
    // The source operator below would otherwise clear everything outside the image as well.
    cairo_clip(m_cr);
    cairo_translate(m_cr, dst.left, dst.top);
    cairo_scale(m_cr, static_cast<double>(dst.Width()) / w, static_cast<double>(dst.Height()) / h);
    cairo_set_source_surface(m_cr, surface.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_GOOD);
    // Replaces what is there, alpha included, instead of blending over it.
    cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
}

void CairoCanvas::FillRoundBar(double x, double y, double width, double height,
                               std::span<const GradientStop> gradient) {
    const double r = height / 2;
    cairo_save(m_cr);
    cairo_new_sub_path(m_cr);
    // The right half circle runs from top to bottom and the left one from bottom to top; cairo
    // joins them with the straight edges. A bar 100 wide and 10 high has r = 5 and centres at x +
    // 95 and x + 5.
    cairo_arc(m_cr, x + width - r, y + r, r, -M_PI / 2, M_PI / 2);
    cairo_arc(m_cr, x + r, y + r, r, M_PI / 2, 3 * M_PI / 2);
    cairo_close_path(m_cr);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, y, 0, y + height);
    for (const GradientStop& stop : gradient)
        cairo_pattern_add_color_stop_rgb(fill, stop.offset, Red(stop.color), Green(stop.color),
                                         Blue(stop.color));
    cairo_set_source(m_cr, fill);
    cairo_fill(m_cr);
    // The context holds its own reference to the pattern, so this only gives up ours.
    cairo_pattern_destroy(fill);
    cairo_restore(m_cr);
}

}  // namespace platform::gtk
