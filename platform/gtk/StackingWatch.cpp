/*
 * Watches the X root window for a changed client stacking list and answers with one deferred call
 * of the stored callback. The event filter only calls Schedule, which queues an idle source unless
 * one already waits, so a burst of changes ends in a single call.
 */
#include "platform/gtk/StackingWatch.h"

#include <gdk/gdkx.h>

namespace platform {
namespace {

GdkFilterReturn OnRootEvent(GdkXEvent* xevent, GdkEvent*, gpointer self) {
    const auto* e = static_cast<const XEvent*>(xevent);
    if (e->type == PropertyNotify &&
        e->xproperty.atom == gdk_x11_get_xatom_by_name("_NET_CLIENT_LIST_STACKING"))
        static_cast<StackingWatch*>(self)->Schedule();
    return GDK_FILTER_CONTINUE;
}

GdkWindow* X11Root() {
    GdkWindow* root = gdk_get_default_root_window();
    return root != nullptr && GDK_IS_X11_WINDOW(root) ? root : nullptr;
}

}  // namespace

StackingWatch::StackingWatch(std::function<void()> changed) : m_changed(std::move(changed)) {
    if (GdkWindow* root = X11Root()) {
        // Setting the mask replaces the old one, so the events already selected are kept in it.
        gdk_window_set_events(root, static_cast<GdkEventMask>(gdk_window_get_events(root) |
                                                              GDK_PROPERTY_CHANGE_MASK));
        gdk_window_add_filter(root, OnRootEvent, this);
    }
}

StackingWatch::~StackingWatch() {
    if (GdkWindow* root = X11Root()) gdk_window_remove_filter(root, OnRootEvent, this);
    if (m_idle != 0) g_source_remove(m_idle);
}

void StackingWatch::Schedule() {
    if (m_idle == 0) m_idle = g_idle_add(OnIdle, this);
}

gboolean StackingWatch::OnIdle(gpointer self) {
    auto* watch = static_cast<StackingWatch*>(self);
    // Cleared before the callback, so that a change made by the callback can queue another call.
    watch->m_idle = 0;
    watch->m_changed();
    return G_SOURCE_REMOVE;
}

}  // namespace platform
