#pragma once
// A window's skin: an image with per-pixel alpha paired with the window that shows it.
// PaintLayered makes the image the window's whole, alpha-blended appearance; the window
// system keeps it, so moving or uncovering the window costs no repaint.

#include "platform/Window.h"
#include "ui/GdiPlusPng.h"

class CLayeredSkin {
public:
    // Replaces the window's layered appearance by the image, at the window's current
    // top-left corner and at the image's size. Does nothing without an image or a window.
    // True when the window took the image: it keeps a copy of its own from then on, and
    // repaints and rescales from that.
    bool PaintLayered();
    // Whether the window shows the skin, or has it loaded to show.
    bool HasSkin() const { return m_png.m_pImage != nullptr || m_bPainted; }

    // The image; empty until the owner loads it.
    CGdiPlusPngResource m_png;
    // The window the skin paints; not owned, null until the owner sets it.
    platform::Window* m_hLayeredWnd = nullptr;

private:
    bool m_bPainted = false;  // the window has taken the image once
};
