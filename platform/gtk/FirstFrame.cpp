#include "platform/gtk/FirstFrame.h"

namespace platform::gtk {

FirstFrame::~FirstFrame() {
    StopWatching();
}

void FirstFrame::CallAfter(std::function<void()> callback) {
    if (m_shown)
        callback();
    else
        m_callbacks.push_back(std::move(callback));
}

void FirstFrame::OnDrawn(GtkWidget* widget) {
    m_drawnSinceMap = true;
    if (!m_shown) Watch(widget);
}

void FirstFrame::OnMapped(GtkWidget* widget) {
    if (m_shown) return;
    m_drawnSinceMap = false;
    Watch(widget);
    if (m_clock != nullptr)
        gdk_frame_clock_request_phase(m_clock, GDK_FRAME_CLOCK_PHASE_AFTER_PAINT);
}

void FirstFrame::Reset() {
    StopWatching();
    m_callbacks.clear();
    m_shown = false;
}

// The frame being drawn ends with the frame clock's after-paint.
void FirstFrame::Watch(GtkWidget* widget) {
    if (m_clock != nullptr || widget == nullptr) return;
    GdkFrameClock* clock = gtk_widget_get_frame_clock(widget);
    if (clock == nullptr) return;
    m_widget = widget;
    m_clock = GDK_FRAME_CLOCK(g_object_ref(clock));
    g_signal_connect(clock, "after-paint", G_CALLBACK(OnAfterPaintSignal), this);
}

void FirstFrame::StopWatching() {
    if (m_clock == nullptr) return;
    g_signal_handlers_disconnect_by_func(m_clock, reinterpret_cast<gpointer>(OnAfterPaintSignal),
                                         this);
    g_object_unref(m_clock);
    m_clock = nullptr;
}

// The first frame after mapping is the one that drew the window, or any frame when the
// window shows nothing.
void FirstFrame::OnAfterPaintSignal(GdkFrameClock*, gpointer self) {
    auto* f = static_cast<FirstFrame*>(self);
    if (f->m_drawnSinceMap || f->m_showsNothing()) f->OnShown();
}

void FirstFrame::OnShown() {
    StopWatching();
    m_shown = true;
    // What the frame drew goes to the X server before anything the callbacks start.
    gdk_display_flush(gtk_widget_get_display(m_widget));
    std::vector<std::function<void()>> callbacks;
    callbacks.swap(m_callbacks);
    for (auto& callback : callbacks) callback();
}

}  // namespace platform::gtk
