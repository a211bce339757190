// What a button does with the mouse and how it asks its owner to draw it: the same
// everywhere; the native control, its events and its timers are the backend's.

#include "platform/Button.h"

#include <cmath>

namespace platform {

void Button::DrawItem(const DRAWITEMSTRUCT&) {}

int Button::TrackMouseEvent(unsigned flags, unsigned hoverTime) {
    if (!IsWindow()) return 0;
    if ((flags & TME_HOVER) != 0) {
        // Flags add to what is already armed. Asking for hover again restarts the wait with the
        // new time.
        m_tracking |= TME_HOVER;
        m_hoverTime = hoverTime;
        StartHoverTimer();
    }
    if ((flags & TME_LEAVE) != 0) {
        m_tracking |= TME_LEAVE;
        // No crossing will come when the pointer is already outside, so the leave is reported from
        // an idle callback. That keeps OnMouseLeave from running inside the caller's own call.
        if (!m_pointerOver) ReportLeaveLater();
    }
    return 1;
}

void Button::OnMouseMove(Point point) {
    UpdatePushed(point);
}

void Button::OnLButtonDown(Point point) {
    // The press grabs the pointer (X's implicit grab): the release comes here wherever
    // the pointer is then.
    m_pressed = true;
    m_pointerInPress = IsOver(point);
    Invalidate();
}

void Button::OnLButtonUp(Point point) {
    // A release whose press was not taken here, or was dropped when the grab broke, gives no
    // click.
    if (!m_pressed) return;
    const bool click = IsOver(point);
    m_pressed = false;
    m_pointerInPress = false;
    Invalidate();
    // Last: the parent may run a modal loop, or end this button's life, in its handler.
    if (click) NotifyParent(BN_CLICKED);
}

bool Button::IsOver(Point point) const {
    // The right and bottom edges are outside: for a width of 80, x may be 0 to 79. The size is in
    // design units, so the point must have gone through ToDesign.
    const Rect r = GetClientRectInParent();
    return m_pointerOver && point.x >= 0 && point.y >= 0 && point.x < r.Width() &&
           point.y < r.Height();
}

void Button::UpdatePushed(Point point) {
    if (!m_pressed) return;
    const bool over = IsOver(point);
    // Repaints only when the pointer crosses the button's edge during a press, not at every
    // motion.
    if (over != m_pointerInPress) {
        m_pointerInPress = over;
        Invalidate();
    }
}

void Button::Leave() {
    if ((m_tracking & TME_LEAVE) == 0) return;
    // Both flags are cleared before the handler runs, so OnMouseLeave can arm tracking again and
    // have it last. Tracking is thus good for one leave.
    m_tracking = 0;
    StopHoverTimer();
    OnMouseLeave();
}

Point Button::ToDesign(double x, double y) const {
    // Floor, not a plain cast: at scale 2, x = -1 gives -0.5, which floors to -1 and lies outside
    // the button. A cast would give 0 and count as inside.
    return Point{static_cast<int>(std::floor(x / Scale())),
                 static_cast<int>(std::floor(y / Scale()))};
}

// The owner draws in design units, whatever the scale.
void Button::Paint(Canvas& canvas) {
    if ((GetStyle() & BS_TYPEMASK) != BS_OWNERDRAW) return;
    const Rect r = GetClientRectInParent();
    canvas.Save();
    canvas.Scale(Scale(), Scale());
    DrawItem(DrawRequest(canvas, r.Width(), r.Height()));
    canvas.Restore();
}

}  // namespace platform
