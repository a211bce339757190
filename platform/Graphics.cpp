#include "platform/Graphics.h"

namespace platform {

std::unique_ptr<Graphics> Graphics::FromImage(const Image& image) {
    if (image.Surface() == nullptr) return nullptr;
    cairo_pattern_t* source = cairo_pattern_create_for_surface(image.Surface());
    if (cairo_pattern_status(source) != CAIRO_STATUS_SUCCESS) {
        cairo_pattern_destroy(source);
        return nullptr;
    }
    // At one design unit to one the frames are copied pixel for pixel; on a launcher shown
    // smaller they are filtered rather than picked. Nothing comes from beyond the edges.
    cairo_pattern_set_filter(source, CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(source, CAIRO_EXTEND_NONE);
    return std::unique_ptr<Graphics>(new Graphics(source));
}

Graphics::~Graphics() {
    cairo_pattern_destroy(m_source);
}

void Graphics::DrawImageRectRect(cairo_t* paint, const Rect& dst, const Rect& src) const {
    if (paint == nullptr || dst.Width() <= 0 || dst.Height() <= 0 || src.Width() <= 0 ||
        src.Height() <= 0)
        return;
    // Maps destination space onto the source rectangle.
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, src.left, src.top);
    cairo_matrix_scale(&m, static_cast<double>(src.Width()) / dst.Width(),
                       static_cast<double>(src.Height()) / dst.Height());
    cairo_matrix_translate(&m, -dst.left, -dst.top);
    cairo_pattern_set_matrix(m_source, &m);

    cairo_save(paint);
    cairo_rectangle(paint, dst.left, dst.top, dst.Width(), dst.Height());
    cairo_clip(paint);
    cairo_set_operator(paint, CAIRO_OPERATOR_OVER);
    cairo_set_source(paint, m_source);
    cairo_paint(paint);
    cairo_restore(paint);
}

}  // namespace platform
