// What a control is the same everywhere: its place at its parent's scale, its
// notifications to the parent.

#include "platform/ChildWindow.h"

#include "platform/Scale.h"
#include "platform/Window.h"

namespace platform {

double ChildWindow::Scale() const {
    return m_parent != nullptr ? m_parent->Scale() : 1.0;
}

Rect ChildWindow::PlacedRect() const {
    return ScaleRect(m_rect, Scale());
}

// Adds the placed rectangle, not m_rect, to the parent's origin, since m_rect is in design units.
// Without a parent the origin is (0, 0).
Rect ChildWindow::GetWindowRect() const {
    const Rect parent = m_parent != nullptr ? m_parent->GetWindowRect() : Rect{};
    const Rect r = PlacedRect();
    return Rect{parent.left + r.left, parent.top + r.top, parent.left + r.right,
                parent.top + r.bottom};
}

void ChildWindow::MoveWindow(const Rect& rect, bool repaint) {
    MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), repaint);
}

// The rectangle starts at the control's own origin, so only the size of the placed one is used.
std::vector<Rect> ChildWindow::CreatePaintedRegion() {
    const Rect r = PlacedRect();
    return {Rect{0, 0, r.Width(), r.Height()}};
}

// Runs the parent's OnCommand synchronously, before returning to the control; without a parent the
// notification is dropped.
void ChildWindow::NotifyParent(int code) {
    if (m_parent != nullptr) m_parent->OnCommand(m_id, code);
}

void ChildWindow::SetFont(const Font*, bool) {}

}  // namespace platform
