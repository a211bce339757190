// Owned pop-ups as parts of their owner's window, where the window manager does not keep
// two toplevels together (WindowManager.h): the pop-up's client area, with its controls,
// lies in the owner's client area at the pop-up's place, over what the owner draws, and
// moves, minimises and takes the keyboard with the owner's window. Its own toplevel stays
// hidden.

#include <algorithm>

#include "platform/Window.h"
#include "platform/gtk/CairoCanvas.h"
#include "platform/gtk/WindowNative.h"

namespace platform {

void Window::Native::EmbedInOwner(Window& w) {
    Window* owner = w.m_owner;
    GtkWidget* client = GTK_WIDGET(w.m_native->client);
    w.m_native->embedded = true;
    g_object_ref(client);
    gtk_container_remove(GTK_CONTAINER(w.m_native->window), client);
    gtk_layout_put(owner->m_native->client, client, 0, 0);
    g_object_unref(client);
    // Hidden until shown, as the toplevel would be.
    gtk_widget_hide(client);
    g_signal_connect(client, "draw", G_CALLBACK(OnEmbeddedDrawSignal), &w);
    PlaceEmbedded(w);
}

GtkWindow* Window::Native::ShownWindow(const Window& w) {
    if (w.m_native->embedded && w.m_owner != nullptr) return ShownWindow(*w.m_owner);
    return w.m_native->window;
}

GtkWidget* Window::Native::OwnWidget(const Window& w) {
    return w.m_native->embedded ? GTK_WIDGET(w.m_native->client) : GTK_WIDGET(w.m_native->window);
}

void Window::Native::PlaceEmbedded(Window& w) {
    Window* owner = w.m_owner;
    if (owner == nullptr || owner->m_native->client == nullptr || w.m_native->client == nullptr)
        return;
    GtkWidget* client = GTK_WIDGET(w.m_native->client);
    gtk_layout_move(owner->m_native->client, client, w.m_rect.left - owner->m_rect.left,
                    w.m_rect.top - owner->m_rect.top);
    gtk_widget_set_size_request(client, std::max(1, w.m_rect.Width()),
                                std::max(1, w.m_rect.Height()));
}

void Window::Native::CarryEmbedded(Window& owner, Point from) {
    const int dx = owner.m_rect.left - from.x, dy = owner.m_rect.top - from.y;
    if (dx == 0 && dy == 0) return;
    for (Window* popup : owner.m_ownedPopups) {
        if (!popup->m_native->embedded) continue;
        const Rect r = popup->m_rect;
        popup->m_rect = Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
        popup->m_reportedPos = Point{popup->m_rect.left, popup->m_rect.top};
        CarryEmbedded(*popup, Point{r.left, r.top});
    }
}

// Only what the pop-up shows takes the mouse: through the rest, the owner's own surface.
void Window::Native::UpdateEmbeddedShape(Window& w) {
    cairo_region_t* region = CreateShapeRegion(w);
    gtk_widget_input_shape_combine_region(GTK_WIDGET(w.m_native->client), region);
    if (region != nullptr) cairo_region_destroy(region);
}

// Drawn over the owner's pixels: a colour-keyed background is left out rather than cleared.
gboolean Window::Native::OnEmbeddedDrawSignal(GtkWidget* widget, cairo_t* cr, gpointer self) {
    auto* w = static_cast<Window*>(self);
    if (!gtk_cairo_should_draw_window(cr, gtk_layout_get_bin_window(GTK_LAYOUT(widget))))
        return FALSE;
    cairo_save(cr);
    const std::optional<COLORREF> background = w->OnCtlColor(nullptr);
    if ((w->m_exStyle & WS_EX_LAYERED) == 0) {
        gtk::SetSourceColor(cr, background.value_or(kDefaultBackground));
        cairo_paint(cr);
    } else if (w->m_native->layered.IsSet()) {
        w->m_native->layered.Paint(cr);
    } else if (w->m_colorKey && background && *background != *w->m_colorKey) {
        gtk::SetSourceColor(cr, *background);
        cairo_paint(cr);
    }
    cairo_restore(cr);
    gtk::CairoCanvas canvas(cr);
    w->OnPaint(canvas);
    return FALSE;  // the controls draw on top
}

}  // namespace platform
