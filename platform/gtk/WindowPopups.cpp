// Owned pop-ups: how they follow their owner (minimise and restore, moves, the focus) and
// where they keep themselves in the stacking order.

#include <algorithm>

#include "platform/Window.h"
#include "platform/gtk/WindowNative.h"

namespace platform {
namespace {

// Status values of a show notification caused by the owner's minimise and restore.
constexpr int SW_PARENTCLOSING = 1;
constexpr int SW_PARENTOPENING = 3;

}  // namespace

gboolean Window::Native::OnOwnerStateSignal(GtkWidget*, GdkEventWindowState* event, gpointer self) {
    if ((event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) != 0)
        static_cast<Window*>(self)->FollowOwner(
            (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0);
    return FALSE;
}

void Window::FollowOwner(bool ownerIconic) {
    GtkWindow* window = m_native->window;
    if (m_native->embedded) return;  // goes and comes back as a part of the owner's window
    if (ownerIconic && IsWindowVisible()) {
        m_hiddenWithOwner = true;
        gtk_widget_hide(GTK_WIDGET(window));
        OnShowWindow(false, SW_PARENTCLOSING);
    } else if (!ownerIconic && m_hiddenWithOwner) {
        m_hiddenWithOwner = false;
        gtk_window_move(window, m_rect.left, m_rect.top);
        gtk_widget_show(GTK_WIDGET(window));
        if (m_presentOnRestore) gtk_window_present_with_time(window, *m_presentOnRestore);
        m_presentOnRestore.reset();
        OnShowWindow(true, SW_PARENTOPENING);
    }
}

void Window::BringToFront(std::uint32_t time) {
    if (!IsWindowVisible()) return;
    gtk_window_present_with_time(m_native->window, time);
    // Presented after their owner, so they lie above it.
    for (Window* popup : m_ownedPopups) {
        if (popup->m_native->embedded) continue;
        if (popup->m_hiddenWithOwner)
            popup->m_presentOnRestore = time;
        else if (popup->IsWindowVisible())
            gtk_window_present_with_time(popup->m_native->window, time);
    }
}

void Window::RestackSoon() {
    if (m_native->stackingWatch) m_native->stackingWatch->Schedule();
}

// An owned pop-up lies above its owner, as owned windows do; a window manager raises a
// clicked owner over its pop-ups, so they are put back just above it. With
// AboveOwnerAndPopups the same holds for the owner's other pop-ups, whichever the player
// clicked last, while any question of the program stays on top: the window manager may
// map a question just above its own parent, so this window goes back beneath it. While
// a question is up, the owner's pop-ups do not count: the window manager may keep the
// question together with its parent, and this window would else chase it. (A modal hint
// would keep the window up by itself, but makes some window managers lift the owner over
// its pop-ups; staying above every window of the desktop would cover other programs too.)
void Window::KeepAboveOwner() {
    if (m_native->window == nullptr || m_owner == nullptr || m_owner->m_native->window == nullptr)
        return;
    GtkWidget* widget = GTK_WIDGET(m_native->window);
    GdkWindow* mine = gtk_widget_get_window(widget);
    if (mine == nullptr || !gdk_window_is_viewable(mine)) return;
    const bool family = m_popupStacking == PopupStacking::AboveOwnerAndPopups;
    GtkWindow* owner = m_owner->m_native->window;
    // Bottom to top; windows of other programs carry no widget.
    GList* stack = gdk_screen_get_window_stack(gtk_widget_get_screen(widget));
    bool seenMine = false, questionShown = false;
    GdkWindow* ownerAbove = nullptr;     // the owner, when it lies above
    GdkWindow* coveringPopup = nullptr;  // the highest of the owner's that lies above
    GdkWindow* questionBelow = nullptr;  // the lowest modal window that lies beneath
    for (GList* l = stack; l != nullptr; l = l->next) {
        auto* gdk = static_cast<GdkWindow*>(l->data);
        gpointer data = nullptr;
        gdk_window_get_user_data(gdk, &data);
        if (gdk == mine) {
            seenMine = true;
            continue;
        }
        if (data == nullptr || !GTK_IS_WINDOW(data) || !gdk_window_is_viewable(gdk)) continue;
        GtkWindow* other = GTK_WINDOW(data);
        if (family && gtk_window_get_modal(other)) {
            questionShown = true;
            if (!seenMine && questionBelow == nullptr) questionBelow = gdk;
        } else if (seenMine && other == owner) {
            ownerAbove = coveringPopup = gdk;
        } else if (seenMine && family && gtk_window_get_transient_for(other) == owner) {
            coveringPopup = gdk;
        }
    }
    if (questionBelow != nullptr)
        gdk_window_restack(mine, questionBelow, FALSE);
    else if (coveringPopup != nullptr && !questionShown)
        gdk_window_restack(mine, coveringPopup, TRUE);
    else if (ownerAbove != nullptr)
        gdk_window_restack(mine, ownerAbove, TRUE);
    g_list_free_full(stack, g_object_unref);
}

void Window::MoveWithOwner(bool on) {
    GtkWindow* owner = m_owner != nullptr ? m_owner->m_native->window : nullptr;
    if (m_native->ownerConfigureHandler != 0 && owner != nullptr)
        g_signal_handler_disconnect(owner, m_native->ownerConfigureHandler);
    m_native->ownerConfigureHandler = 0;
    m_ownerOrigin.reset();
    if (!on || m_native->window == nullptr || owner == nullptr || m_native->embedded) return;
    m_native->ownerConfigureHandler = g_signal_connect(
        owner, "configure-event", G_CALLBACK(Native::OnOwnerConfigureSignal), this);
    MoveByOwnersMove();
}

gboolean Window::Native::OnOwnerConfigureSignal(GtkWidget*, GdkEventConfigure*, gpointer self) {
    static_cast<Window*>(self)->MoveByOwnersMove();
    return FALSE;
}

void Window::MoveByOwnersMove() {
    GdkWindow* gdk = m_owner != nullptr && m_owner->m_native->window != nullptr
                         ? gtk_widget_get_window(GTK_WIDGET(m_owner->m_native->window))
                         : nullptr;
    if (gdk == nullptr || !gdk_window_is_viewable(gdk)) return;
    Point origin;
    gdk_window_get_origin(gdk, &origin.x, &origin.y);
    if (m_ownerOrigin && *m_ownerOrigin != origin) {
        const Rect r = GetWindowRect();
        MoveWindow(r.left + origin.x - m_ownerOrigin->x, r.top + origin.y - m_ownerOrigin->y,
                   r.Width(), r.Height(), false);
    }
    m_ownerOrigin = origin;
}

// An application window that lies under pop-ups of its own (the main window under the
// browser dialog) has nothing to type into: when the window manager activates it (a
// click on it, Alt+Tab, the taskbar), the keyboard goes on to its topmost pop-up. Not
// while a modal window of the program is shown: that one keeps the keyboard.
void Window::PassFocusToPopup() {
    if (m_kind != WindowKind::AppWindow || ModalWindowShown()) return;
    for (auto it = m_ownedPopups.rbegin(); it != m_ownedPopups.rend(); ++it) {
        Window* popup = *it;
        if (popup->m_native->embedded) continue;  // the keyboard is in this window already
        if (popup->IsWindowVisible() &&
            gtk_widget_get_sensitive(GTK_WIDGET(popup->m_native->window))) {
            gtk_window_present_with_time(popup->m_native->window, gtk_get_current_event_time());
            return;
        }
    }
}

bool ModalWindowShown() {
    GList* toplevels = gtk_window_list_toplevels();
    bool shown = false;
    for (GList* l = toplevels; l != nullptr; l = l->next)
        if (gtk_window_get_modal(GTK_WINDOW(l->data)) &&
            gtk_widget_get_visible(GTK_WIDGET(l->data)))
            shown = true;
    g_list_free(toplevels);
    return shown;
}

}  // namespace platform
