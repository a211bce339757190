#pragma once
// The image button's state logic, apart from its window: which frame of the strip it
// shows, and its mouse tracking (Outside, Tracking, Hovered) with the repaints each step
// asks for.

#include <functional>

// Frames of a button strip, top to bottom; the fourth is never shown.
enum class PngButtonFrame { Normal = 0, Hover = 1, Pressed = 2 };

// Pressed wins over hover.
PngButtonFrame ChoosePngButtonFrame(bool pressed, bool hover);

enum class PngButtonMouse { Outside, Tracking, Hovered };

// The button's two tracking fields and their transitions. Each handler returns whether
// the whole button must be repainted.
struct PngButtonTracking {
    // Nonzero while hover and leave notifications are armed: what arming returned.
    int m_bTracking = 0;
    // 1 while the mouse rests over the button.
    int m_bHover = 0;

    PngButtonMouse MouseState() const;
    // A mouse move: while not armed, arms the notifications through arm(), which returns
    // the tracking call's result; a failure (0) is tried again on the next move.
    bool OnMove(const std::function<int()>& arm);
    bool OnHover();
    bool OnLeave();
};
