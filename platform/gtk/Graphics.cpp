#include "platform/Graphics.h"

#include "platform/gtk/CairoCanvas.h"
#include "platform/gtk/CairoImage.h"

namespace platform {

struct Graphics::Source {
    SurfacePtr surface;
    cairo_pattern_t* pattern = nullptr;
    ~Source() {
        if (pattern != nullptr) cairo_pattern_destroy(pattern);
    }
};

Graphics::Graphics(std::unique_ptr<Source> source) : m_source(std::move(source)) {}

std::unique_ptr<Graphics> Graphics::FromImage(const Image& image) {
    auto source = std::make_unique<Source>();
    source->surface = gtk::SurfaceOf(image);
    if (!source->surface) return nullptr;
    source->pattern = cairo_pattern_create_for_surface(source->surface.get());
    if (cairo_pattern_status(source->pattern) != CAIRO_STATUS_SUCCESS) return nullptr;
    // At one design unit to one the frames are copied pixel for pixel; on a launcher shown
    // smaller they are filtered rather than picked. Nothing comes from beyond the edges.
    cairo_pattern_set_filter(source->pattern, CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(source->pattern, CAIRO_EXTEND_NONE);
    return std::unique_ptr<Graphics>(new Graphics(std::move(source)));
}

Graphics::~Graphics() = default;

void Graphics::DrawImageRectRect(Canvas& canvas, const Rect& dst, const Rect& src) const {
    cairo_t* paint = gtk::ContextOf(canvas);
    if (paint == nullptr || dst.Width() <= 0 || dst.Height() <= 0 || src.Width() <= 0 ||
        src.Height() <= 0)
        return;
    // Maps destination space onto the source rectangle.
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, src.left, src.top);
    cairo_matrix_scale(&m, static_cast<double>(src.Width()) / dst.Width(),
                       static_cast<double>(src.Height()) / dst.Height());
    cairo_matrix_translate(&m, -dst.left, -dst.top);
    cairo_pattern_set_matrix(m_source->pattern, &m);

    cairo_save(paint);
    cairo_rectangle(paint, dst.left, dst.top, dst.Width(), dst.Height());
    cairo_clip(paint);
    cairo_set_operator(paint, CAIRO_OPERATOR_OVER);
    cairo_set_source(paint, m_source->pattern);
    cairo_paint(paint);
    cairo_restore(paint);
}

}  // namespace platform
