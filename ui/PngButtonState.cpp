/*
 * Chooses the frame and steps the tracking state: a move arms the notifications, a hover sets the
 * flag, and a leave clears both, so the next move arms again.
 */
#include "ui/PngButtonState.h"

PngButtonFrame ChoosePngButtonFrame(bool pressed, bool hover) {
    if (pressed) return PngButtonFrame::Pressed;
    return hover ? PngButtonFrame::Hover : PngButtonFrame::Normal;
}

PngButtonMouse PngButtonTracking::MouseState() const {
    if (m_bTracking == 0) return PngButtonMouse::Outside;
    return m_bHover != 0 ? PngButtonMouse::Hovered : PngButtonMouse::Tracking;
}

bool PngButtonTracking::OnMove(const std::function<int()>& arm) {
    if (m_bTracking == 0) m_bTracking = arm();
    // Arming changes nothing visible, so no repaint is asked for.
    return false;
}

bool PngButtonTracking::OnHover() {
    m_bHover = 1;
    return true;
}

bool PngButtonTracking::OnLeave() {
    m_bTracking = 0;
    m_bHover = 0;
    return true;
}
