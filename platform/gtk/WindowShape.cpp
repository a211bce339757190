// A window's appearance and shape: the layered surface or the colour key, the input and
// bounding shapes they give it, and how the window is drawn.

#include "platform/ChildWindow.h"
#include "platform/Window.h"
#include "platform/gtk/CairoCanvas.h"
#include "platform/gtk/WindowNative.h"

namespace platform {

void Window::SetExStyle(std::uint32_t exStyle) {
    ++m_exStyleWrites;
    m_exStyle = exStyle;
    UpdateShape();
    Invalidate();
}

void Window::SetLayeredSurface(const Image& image, Point dst, Size size) {
    const int width = Scaled(size.cx), height = Scaled(size.cy);
    const int device =
        m_native->window != nullptr ? gtk_widget_get_scale_factor(GTK_WIDGET(m_native->window)) : 1;
    m_native->layered.Set(image, size.cx, size.cy, width, height, device);
    MoveWindow(dst.x, dst.y, width, height, true);
    UpdateShape();
}

std::unique_ptr<Image> Window::LayeredImage() const {
    return m_native->layered.ReadBack();
}

void Window::SetColorKey(COLORREF key) {
    m_colorKey = key;
    UpdateShape();
    Invalidate();
}

cairo_region_t* Window::Native::CreateShapeRegion(const Window& w) {
    if ((w.m_exStyle & WS_EX_LAYERED) == 0) return nullptr;
    // Without a compositor, partly transparent pixels would show as dark opaque ones:
    // keep only the mostly opaque part then.
    if (w.m_native->layered.IsSet()) return w.m_native->layered.Shape(IsCompositing() ? 1 : 128);
    cairo_region_t* region = cairo_region_create();
    if (!w.m_colorKey) return region;  // layered without an appearance yet: invisible
    // Colour-keyed: the background is the key colour, so only the controls remain. With a
    // compositor their whole rectangles take the mouse; without one, what a control leaves
    // unpainted would show black, so the shape keeps only what it paints.
    const bool compositing = IsCompositing();
    for (ChildWindow* child : w.m_children) {
        if (!child->IsWindowVisible()) continue;
        const Rect r = child->PlacedRect();
        if (compositing) {
            const cairo_rectangle_int_t rect{r.left, r.top, r.Width(), r.Height()};
            cairo_region_union_rectangle(region, &rect);
            continue;
        }
        for (const Rect& painted : child->CreatePaintedRegion()) {
            const cairo_rectangle_int_t rect{r.left + painted.left, r.top + painted.top,
                                             painted.Width(), painted.Height()};
            cairo_region_union_rectangle(region, &rect);
        }
    }
    return region;
}

void Window::UpdateShape() {
    if (m_native->window == nullptr) return;
    if (m_native->embedded) {
        Native::UpdateEmbeddedShape(*this);
        return;
    }
    cairo_region_t* region = Native::CreateShapeRegion(*this);
    GtkWidget* w = GTK_WIDGET(m_native->window);
    // The bounding shape as well as the input shape: a reparenting window manager copies
    // the bounding shape to its frame, so clicks on invisible pixels reach what lies
    // beneath; and without a compositor it is what makes the window look shaped. Only
    // pixels of alpha 0 fall outside it, so soft edges stay.
    gtk_widget_input_shape_combine_region(w, region);
    gtk_widget_shape_combine_region(w, region);
    if (region != nullptr) cairo_region_destroy(region);
}

void Window::Native::Draw(Window& w, cairo_t* cr) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    if ((w.m_exStyle & WS_EX_LAYERED) != 0) {
        w.m_native->layered.KeepOnServer(gtk_widget_get_window(GTK_WIDGET(w.m_native->window)));
        cairo_set_source_rgba(cr, 0, 0, 0, 0);
        cairo_paint(cr);
        if (w.m_native->layered.IsSet()) {
            w.m_native->layered.Paint(cr);
        } else if (w.m_colorKey) {
            const std::optional<COLORREF> background = w.OnCtlColor(nullptr);
            if (background && *background != *w.m_colorKey) {
                gtk::SetSourceColor(cr, *background);
                cairo_paint(cr);
            }
        }
    } else {
        gtk::SetSourceColor(cr, w.OnCtlColor(nullptr).value_or(kDefaultBackground));
        cairo_paint(cr);
    }
    cairo_restore(cr);
    gtk::CairoCanvas canvas(cr);
    w.OnPaint(canvas);
}

bool HasPerPixelAlpha() {
    GdkScreen* screen = gdk_screen_get_default();
    return screen != nullptr && gdk_screen_get_rgba_visual(screen) != nullptr;
}

bool IsCompositing() {
    GdkScreen* screen = gdk_screen_get_default();
    return screen != nullptr && gdk_screen_is_composited(screen);
}

bool CanShapeWindows() {
    GdkDisplay* display = gdk_display_get_default();
    return display != nullptr && gdk_display_supports_shapes(display) &&
           gdk_display_supports_input_shapes(display);
}

}  // namespace platform
