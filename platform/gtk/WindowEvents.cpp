// The native window's events, delivered as the window's messages: painting, moves, the
// mouse on its own surface, keys, focus, showing and destruction.

#include <algorithm>

#include "platform/ChildWindow.h"
#include "platform/Window.h"
#include "platform/gtk/WindowNative.h"

namespace platform {
namespace {

Key KeyOf(guint keyval) {
    switch (keyval) {
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
            return Key::Return;
        case GDK_KEY_Escape:
            return Key::Escape;
        default:
            return Key::Other;
    }
}

unsigned ModifiersOf(guint state) {
    return ((state & GDK_SHIFT_MASK) != 0 ? kModifierShift : 0) |
           ((state & GDK_CONTROL_MASK) != 0 ? kModifierControl : 0) |
           ((state & GDK_MOD1_MASK) != 0 ? kModifierAlt : 0);
}

}  // namespace

gboolean Window::Native::OnDrawSignal(GtkWidget* widget, cairo_t* cr, gpointer self) {
    auto* w = static_cast<Window*>(self);
    Draw(*w, cr);
    w->m_native->firstFrame.OnDrawn(widget);
    return FALSE;  // the controls draw on top
}

// An embedded pop-up is drawn with its owner's frames.
void Window::CallAfterFirstFrame(std::function<void()> callback) {
    if (m_native->embedded && m_owner != nullptr)
        m_owner->CallAfterFirstFrame(std::move(callback));
    else
        m_native->firstFrame.CallAfter(std::move(callback));
}

bool Window::FirstFrameShown() const {
    if (m_native->embedded && m_owner != nullptr) return m_owner->FirstFrameShown();
    return m_native->firstFrame.Shown();
}

gboolean Window::Native::OnConfigureSignal(GtkWidget*, GdkEventConfigure* event, gpointer self) {
    auto* w = static_cast<Window*>(self);
    w->m_rect.right = w->m_rect.left + event->width;
    w->m_rect.bottom = w->m_rect.top + event->height;
    // A synthetic notification from the window manager carries the root position; a
    // real one may come before the manager has placed its frame, so ask the server, and
    // ask again once the manager is done.
    if (event->send_event)
        w->SetPosition(Point{event->x, event->y});
    else
        w->QueryPosition();
    if (w->m_native->positionCheck == 0)
        w->m_native->positionCheck = g_timeout_add(50, OnPositionCheck, self);
    return FALSE;
}

gboolean Window::Native::OnPositionCheck(gpointer self) {
    auto* w = static_cast<Window*>(self);
    w->m_native->positionCheck = 0;
    w->QueryPosition();
    return G_SOURCE_REMOVE;
}

void Window::QueryPosition() {
    GdkWindow* gdk =
        m_native->window != nullptr ? gtk_widget_get_window(GTK_WIDGET(m_native->window)) : nullptr;
    if (gdk == nullptr || !gdk_window_is_viewable(gdk)) return;
    Point p;
    gdk_window_get_origin(gdk, &p.x, &p.y);
    SetPosition(p);
}

void Window::SetPosition(Point p) {
    const Point from{m_rect.left, m_rect.top};
    m_rect = Rect{p.x, p.y, p.x + m_rect.Width(), p.y + m_rect.Height()};
    Native::CarryEmbedded(*this, from);
    if (!m_reportedPos || *m_reportedPos != p) {
        m_reportedPos = p;
        OnMove(p.x, p.y);
    }
}

// Only presses on the window's own surface are hit-tested; controls handle their own.
static bool IsOwnSurface(GtkWidget* widget, GtkLayout* client, GdkWindow* target) {
    return target == gtk_widget_get_window(widget) ||
           (client != nullptr && target == gtk_layout_get_bin_window(client));
}

gboolean Window::Native::OnButtonPressSignal(GtkWidget* widget, GdkEventButton* event,
                                             gpointer self) {
    auto* w = static_cast<Window*>(self);
    if (event->type != GDK_BUTTON_PRESS ||
        !IsOwnSurface(widget, w->m_native->client, event->window))
        return FALSE;
    const Point screen{static_cast<int>(event->x_root), static_cast<int>(event->y_root)};
    const int hit = w->OnNcHitTest(screen);
    if (hit == HTCAPTION && event->button == 1 && w->m_native->window != nullptr) {
        gtk_window_begin_move_drag(w->m_native->window, static_cast<gint>(event->button), screen.x,
                                   screen.y, event->time);
        return TRUE;
    }
    return hit == HTNOWHERE;
}

gboolean Window::Native::OnMotionSignal(GtkWidget* widget, GdkEventMotion* event, gpointer self) {
    auto* w = static_cast<Window*>(self);
    if (IsOwnSurface(widget, w->m_native->client, event->window))
        w->OnNcHitTest(Point{static_cast<int>(event->x_root), static_cast<int>(event->y_root)});
    return FALSE;
}

gboolean Window::Native::OnDeleteSignal(GtkWidget*, GdkEvent*, gpointer self) {
    static_cast<Window*>(self)->OnClose();
    return TRUE;  // OnClose decides whether the window goes
}

gboolean Window::Native::OnKeyPressSignal(GtkWidget* widget, GdkEventKey* event, gpointer self) {
    // As in a dialog, the focused control (the browser) gets the key first; only what it
    // leaves reaches the window, before GTK's own bindings could swallow Return.
    GtkWindow* window = GTK_WINDOW(widget);
    GtkWidget* focus = gtk_window_get_focus(window);
    // The web view hands a Tab back to the window when the page leaves it: the same key
    // again (same time), which would move the focus once more. It may have taken the key
    // and passed the focus on itself, or left it to GTK; either way one Tab is one step.
    // The buttons (drawing areas) handle their keys at once: two quick Tabs there, which
    // may share a time, are two steps.
    Native& native = *static_cast<Window*>(self)->m_native;
    const bool tab = event->keyval == GDK_KEY_Tab || event->keyval == GDK_KEY_ISO_Left_Tab ||
                     event->keyval == GDK_KEY_KP_Tab;
    if (tab && event->time == native.lastTabTime && focus != native.lastTabFocus) return TRUE;
    if (tab && focus != nullptr && !GTK_IS_DRAWING_AREA(focus)) {
        native.lastTabTime = event->time;
        native.lastTabFocus = focus;
    }
    if (focus != nullptr && gtk_window_propagate_key_event(window, event)) return TRUE;
    return static_cast<Window*>(self)->OnKeyDown(KeyOf(event->keyval), ModifiersOf(event->state));
}

gboolean Window::Native::OnFocusInSignal(GtkWidget*, GdkEventFocus*, gpointer self) {
    static_cast<Window*>(self)->PassFocusToPopup();
    return FALSE;
}

void Window::Native::OnRealizeSignal(GtkWidget*, gpointer self) {
    static_cast<Window*>(self)->UpdateShape();
}

gboolean Window::Native::OnMapSignal(GtkWidget* widget, GdkEvent*, gpointer self) {
    auto* w = static_cast<Window*>(self);
    w->UpdateShape();
    w->m_native->firstFrame.OnMapped(widget);
    return FALSE;
}

void Window::Native::OnShowSignal(GtkWidget*, gpointer self) {
    static_cast<Window*>(self)->OnShowWindow(true, 0);
}

void Window::Native::OnHideSignal(GtkWidget*, gpointer self) {
    auto* w = static_cast<Window*>(self);
    if (!w->m_hiddenWithOwner) w->OnShowWindow(false, 0);
}

void Window::Native::OnDestroySignal(GtkWidget*, gpointer self) {
    static_cast<Window*>(self)->Destroyed();
}

void Window::Destroyed() {
    OnDestroy();
    // Embedded pop-ups are parts of this window and go first.
    for (Window* popup : std::vector<Window*>(m_ownedPopups))
        if (popup->m_native->embedded) popup->DestroyWindow();
    for (Window* popup : m_ownedPopups) {
        popup->m_native->ownerStateHandler = 0;  // both die with this window
        popup->m_native->ownerConfigureHandler = 0;
        popup->m_owner = nullptr;
    }
    m_ownedPopups.clear();
    MoveWithOwner(false);
    if (m_owner != nullptr) {
        auto& list = m_owner->m_ownedPopups;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        if (m_native->ownerStateHandler != 0 && m_owner->m_native->window != nullptr)
            g_signal_handler_disconnect(m_owner->m_native->window, m_native->ownerStateHandler);
    }
    m_native->ownerStateHandler = 0;
    m_native->stackingWatch.reset();
    m_native->firstFrame.Reset();
    if (m_native->positionCheck != 0) g_source_remove(m_native->positionCheck);
    m_native->positionCheck = 0;
    for (ChildWindow* child : std::vector<ChildWindow*>(m_children)) child->DestroyWindow();
    m_children.clear();
    // The client area of an embedded pop-up lies in its owner's, not in its toplevel.
    if (m_native->embedded && m_native->client != nullptr)
        gtk_widget_destroy(GTK_WIDGET(m_native->client));
    m_native->embedded = false;
    m_native->window = nullptr;
    m_native->client = nullptr;
    m_hiddenWithOwner = false;
}

}  // namespace platform
