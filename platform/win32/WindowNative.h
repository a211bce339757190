#pragma once
// The Win32 side of a platform::Window: its HWND, the layered appearance and the callbacks
// that wait for the window's first frame.

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/Image.h"
#include "platform/Window.h"
#include "platform/win32/LayeredSurface.h"

namespace platform {

struct Window::Native {
    HWND hwnd = nullptr;
    win32::LayeredSurface layered;
    std::unique_ptr<Image> layeredImage;   // the pixels given, at the window's size
    std::unique_ptr<Image> layeredSource;  // as they were given, made anew at another scale
    Size layeredDesign;
    unsigned dpi = 0;  // the monitor's that the window's scale is made for
    bool firstFrameShown = false;
    bool popupsReowned = false;  // after the window's first show with its alpha
    bool moveWithOwner = false;
    std::vector<std::function<void()>> afterFirstFrame;

    static HWND Of(const Window* w) { return w != nullptr ? w->m_native->hwnd : nullptr; }
    static ATOM Class();
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT Dispatch(Window& w, UINT message, WPARAM wParam, LPARAM lParam);
    static void Paint(Window& w);
    // Tells the window manager again who owns the owned pop-ups.
    static void ReownPopups(Window& w);
    // The window's background and OnPaint onto dc, over area (client coordinates).
    static void PaintClient(Window& w, HDC dc, const RECT& area);
    static void FirstFrameDrawn(Window& w);
    static void DpiChanged(Window& w, unsigned dpi, const RECT& suggested);
    // At a new scale: the layered appearance made anew, or the size by ratio; at `at`.
    static void Resize(Window& w, double ratio, Point at);
};

// Posted to a window once it has been shown: by then its first frame is on the screen.
inline constexpr UINT kFirstFrameMessage = WM_APP + 0x22;

}  // namespace platform
