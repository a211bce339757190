/*
 * Backs a push button with a GTK drawing area: it turns GTK signals into the button's mouse,
 * hover, leave and click handling, and lets the button paint itself through a cairo canvas. Mouse
 * positions pass through ToDesign before the button sees them. Hovering runs on a GLib timeout
 * that each move restarts, and a postponed leave runs on an idle source. Both sources and most
 * signal handlers hold a bare pointer to the button, so the destructor has to remove them. The
 * same painting code also yields the button's opaque shape.
 */
#include "platform/Button.h"

#include <algorithm>

#include "platform/gtk/AlphaRegion.h"
#include "platform/gtk/CairoCanvas.h"
#include "platform/gtk/Native.h"

namespace platform {

// Static functions because GTK and GLib call back through plain C pointers; nested in Button, they
// can still reach its private state. The self argument is the button given when connecting.
struct Button::Signals {
    static gboolean OnDrawSignal(GtkWidget* widget, cairo_t* cr, gpointer self);
    static gboolean OnPressSignal(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean OnReleaseSignal(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean OnMotionSignal(GtkWidget*, GdkEventMotion* event, gpointer self);
    static gboolean OnCrossingSignal(GtkWidget*, GdkEventCrossing* event, gpointer self);
    static gboolean OnGrabBrokenSignal(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean OnKeyPressSignal(GtkWidget*, GdkEventKey* event, gpointer self);
    static gboolean OnFocusChangeSignal(GtkWidget* widget, GdkEventFocus*, gpointer);
    static gboolean OnHoverTimer(gpointer self);
    static gboolean OnLeaveIdle(gpointer self);
};

Button::~Button() {
    StopHoverTimer();
    // An idle source still queued would otherwise run with a pointer to a destroyed button.
    if (m_leaveIdle != 0) g_source_remove(m_leaveIdle);
    m_leaveIdle = 0;
    // The widget may already be gone; if it is still there, its signals must no longer reach this
    // object.
    if (GtkWidget* widget = gtk::ToGtk(GetSafeHwnd()))
        g_signal_handlers_disconnect_by_data(widget, this);
}

NativeControl Button::CreateControlWidget(const DialogItem& item) {
    GtkWidget* area = gtk_drawing_area_new();
    gtk_widget_add_events(area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                    GDK_POINTER_MOTION_MASK | GDK_ENTER_NOTIFY_MASK |
                                    GDK_LEAVE_NOTIFY_MASK | GDK_KEY_PRESS_MASK |
                                    GDK_FOCUS_CHANGE_MASK);
    // A tab stop takes the keyboard focus from Tab and Shift+Tab; a click leaves the focus
    // where it is (the page keeps typing).
    if ((item.style & WS_TABSTOP) != 0) {
        // Only a tab stop becomes focusable, so a button without WS_TABSTOP gets neither the focus
        // nor the keys handled below.
        gtk_widget_set_can_focus(area, TRUE);
        gtk_widget_set_focus_on_click(area, FALSE);
    }
    g_signal_connect(area, "key-press-event", G_CALLBACK(Signals::OnKeyPressSignal), this);
    // The focus handlers need only the widget, so they get no button pointer, and the destructor's
    // disconnect by that pointer does not match them.
    g_signal_connect(area, "focus-in-event", G_CALLBACK(Signals::OnFocusChangeSignal), nullptr);
    g_signal_connect(area, "focus-out-event", G_CALLBACK(Signals::OnFocusChangeSignal), nullptr);
    g_signal_connect(area, "draw", G_CALLBACK(Signals::OnDrawSignal), this);
    g_signal_connect(area, "button-press-event", G_CALLBACK(Signals::OnPressSignal), this);
    g_signal_connect(area, "button-release-event", G_CALLBACK(Signals::OnReleaseSignal), this);
    g_signal_connect(area, "motion-notify-event", G_CALLBACK(Signals::OnMotionSignal), this);
    g_signal_connect(area, "enter-notify-event", G_CALLBACK(Signals::OnCrossingSignal), this);
    g_signal_connect(area, "leave-notify-event", G_CALLBACK(Signals::OnCrossingSignal), this);
    g_signal_connect(area, "grab-broken-event", G_CALLBACK(Signals::OnGrabBrokenSignal), this);
    // A drawing area stands in for the button: assistive technologies see a button.
    atk_object_set_role(gtk_widget_get_accessible(area), ATK_ROLE_PUSH_BUTTON);
    return gtk::FromGtk(area);
}

void Button::StartHoverTimer() {
    StopHoverTimer();
    // A hover time of 0 is raised to 1 millisecond. Stopping first leaves at most one timer
    // running, the one whose id is kept.
    m_hoverTimer = g_timeout_add(std::max(1u, m_hoverTime), Signals::OnHoverTimer, this);
}

void Button::StopHoverTimer() {
    if (m_hoverTimer != 0) g_source_remove(m_hoverTimer);
    // Zero means no timer; a stale id must not be passed to g_source_remove again.
    m_hoverTimer = 0;
}

void Button::ReportLeaveLater() {
    // Requests made while one is waiting collapse into that one.
    if (m_leaveIdle == 0) m_leaveIdle = g_idle_add(Signals::OnLeaveIdle, this);
}

// The focus shows as the owner draws it (ODS_FOCUS).
DRAWITEMSTRUCT Button::DrawRequest(Canvas& canvas, int width, int height) const {
    DRAWITEMSTRUCT item;
    item.CtlID = GetDlgCtrlID();
    item.itemState = IsPushed() ? ODS_SELECTED : 0;
    if (GtkWidget* widget = gtk::ToGtk(FocusWidget());
        widget != nullptr && gtk_widget_has_visible_focus(widget))
        item.itemState |= ODS_FOCUS;
    item.rcItem = Rect{0, 0, width, height};
    // The request only borrows the canvas, so it must not be used after the canvas is gone.
    item.hDC = &canvas;
    return item;
}

gboolean Button::Signals::OnDrawSignal(GtkWidget*, cairo_t* cr, gpointer self) {
    gtk::CairoCanvas canvas(cr);
    static_cast<Button*>(self)->Paint(canvas);
    // TRUE ends the draw signal here, so no later handler paints over the button.
    return TRUE;
}

std::vector<Rect> Button::CreatePaintedRegion() {
    const Rect r = PlacedRect();
    // Painting goes to an offscreen surface that starts out transparent, so only what Paint draws
    // can count. At least 1 by 1 pixel keeps the surface usable for an empty rectangle.
    cairo_surface_t* surface = cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, std::max(1, r.Width()), std::max(1, r.Height()));
    cairo_t* cr = cairo_create(surface);
    gtk::CairoCanvas canvas(cr);
    Paint(canvas);
    cairo_destroy(cr);
    // Mostly opaque pixels only: a shape has no soft edge.
    cairo_region_t* region = RegionFromAlpha(surface, 128);
    cairo_surface_destroy(surface);
    std::vector<Rect> rects(static_cast<std::size_t>(cairo_region_num_rectangles(region)));
    for (std::size_t i = 0; i < rects.size(); ++i) {
        cairo_rectangle_int_t run;
        cairo_region_get_rectangle(region, static_cast<int>(i), &run);
        // Cairo gives a width, Rect wants an exclusive right edge: x 3 and width 5 become left 3,
        // right 8. Positions count from the button's own top-left corner, not the window's.
        rects[i] = Rect{run.x, run.y, run.x + run.width, run.y + run.height};
    }
    cairo_region_destroy(region);
    return rects;
}

gboolean Button::Signals::OnPressSignal(GtkWidget*, GdkEventButton* event, gpointer self) {
    // FALSE lets presses of the other mouse buttons travel on to the parent widgets.
    if (event->button != 1) return FALSE;
    // GDK follows the second press of a double click with a marker event of its own
    // (and the third of a triple click); the press itself already came as a press.
    if (event->type != GDK_BUTTON_PRESS) return TRUE;
    auto* b = static_cast<Button*>(self);
    b->OnLButtonDown(b->ToDesign(event->x, event->y));
    return TRUE;
}

gboolean Button::Signals::OnReleaseSignal(GtkWidget*, GdkEventButton* event, gpointer self) {
    if (event->button != 1) return FALSE;
    auto* b = static_cast<Button*>(self);
    b->OnLButtonUp(b->ToDesign(event->x, event->y));
    return TRUE;
}

gboolean Button::Signals::OnMotionSignal(GtkWidget*, GdkEventMotion* event, gpointer self) {
    auto* b = static_cast<Button*>(self);
    // Hovering means resting: every move starts the hover time again.
    if ((b->m_tracking & TME_HOVER) != 0) b->StartHoverTimer();
    b->OnMouseMove(b->ToDesign(event->x, event->y));
    return TRUE;
}

gboolean Button::Signals::OnCrossingSignal(GtkWidget*, GdkEventCrossing* event, gpointer self) {
    auto* b = static_cast<Button*>(self);
    // The pointer only crossed between the widget's window and a child window inside it, so it has
    // not left the button.
    if (event->detail == GDK_NOTIFY_INFERIOR) return FALSE;
    if (event->type == GDK_ENTER_NOTIFY) {
        b->m_pointerOver = true;
        // Entering is a move onto the button.
        if ((b->m_tracking & TME_HOVER) != 0) b->StartHoverTimer();
        b->OnMouseMove(b->ToDesign(event->x, event->y));
    } else {
        // The flag is cleared before Leave runs, and it also stops a hover timer still pending
        // from reporting a hover.
        b->m_pointerOver = false;
        b->UpdatePushed(b->ToDesign(event->x, event->y));
        b->Leave();
    }
    return FALSE;
}

gboolean Button::Signals::OnGrabBrokenSignal(GtkWidget*, GdkEvent*, gpointer self) {
    auto* b = static_cast<Button*>(self);
    // The grab was taken away, so the matching release may never come. The press is dropped
    // without a click and the button redrawn as not pushed.
    if (b->m_pressed) {
        b->m_pressed = false;
        b->m_pointerInPress = false;
        b->Invalidate();
    }
    return FALSE;
}

// Enter and Space on the focused button click it, as a press and release of the mouse over
// it would.
gboolean Button::Signals::OnKeyPressSignal(GtkWidget*, GdkEventKey* event, gpointer self) {
    switch (event->keyval) {
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
        case GDK_KEY_ISO_Enter:
        case GDK_KEY_space:
        case GDK_KEY_KP_Space:
            // With Ctrl or Alt held the key is not a click and stays available to other handlers,
            // such as shortcuts.
            if ((event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) != 0) return FALSE;
            static_cast<Button*>(self)->NotifyParent(BN_CLICKED);
            return TRUE;
        default:
            return FALSE;
    }
}

gboolean Button::Signals::OnFocusChangeSignal(GtkWidget* widget, GdkEventFocus*, gpointer) {
    // The focus mark is part of the button's own drawing, so gaining or losing the focus needs a
    // repaint.
    gtk_widget_queue_draw(widget);
    return FALSE;
}

gboolean Button::Signals::OnHoverTimer(gpointer self) {
    auto* b = static_cast<Button*>(self);
    // Returning G_SOURCE_REMOVE ends this source, so its id is forgotten first; otherwise a
    // StopHoverTimer during the callback would remove it a second time.
    b->m_hoverTimer = 0;
    if ((b->m_tracking & TME_HOVER) != 0 && b->m_pointerOver) {
        // One request gives one hover. Clearing the flag before the call lets OnMouseHover ask for
        // another without that being wiped out.
        b->m_tracking &= ~TME_HOVER;
        b->OnMouseHover();
    }
    return G_SOURCE_REMOVE;
}

gboolean Button::Signals::OnLeaveIdle(gpointer self) {
    auto* b = static_cast<Button*>(self);
    b->m_leaveIdle = 0;
    // The pointer may have come back since the leave was queued, in which case there is nothing to
    // report.
    if (!b->m_pointerOver) b->Leave();
    return G_SOURCE_REMOVE;
}

}  // namespace platform
