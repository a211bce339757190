// The native window's messages, delivered to the window's handlers.

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/MessageLoop.h"
#include "platform/Window.h"
#include "platform/win32/ControlNative.h"
#include "platform/win32/GdiCanvas.h"
#include "platform/win32/WindowNative.h"

namespace platform {
namespace {

Key KeyOf(WPARAM virtualKey) {
    switch (virtualKey) {
        case VK_RETURN:
            return Key::Return;
        case VK_ESCAPE:
            return Key::Escape;
        default:
            return Key::Other;
    }
}

unsigned HeldModifiers() {
    auto held = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
    return (held(VK_SHIFT) ? kModifierShift : 0) | (held(VK_CONTROL) ? kModifierControl : 0) |
           (held(VK_MENU) ? kModifierAlt : 0);
}

}  // namespace

LRESULT CALLBACK Window::Native::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* w = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        w->m_native->hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(w));
    }
    auto* w = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (w == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        w->Destroyed();
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return Dispatch(*w, message, wParam, lParam);
}

LRESULT Window::Native::Dispatch(Window& w, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = w.m_native->hwnd;
    switch (message) {
        case WM_NCHITTEST:
            // HTCAPTION lets the system drag the window, as by a title bar.
            return w.OnNcHitTest(Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        case WM_WINDOWPOSCHANGED: {
            // A minimised window keeps the place and size it comes back to.
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
            if (::IsIconic(hwnd)) return 0;
            if ((pos->flags & SWP_NOSIZE) == 0) {
                w.m_rect.right = w.m_rect.left + pos->cx;
                w.m_rect.bottom = w.m_rect.top + pos->cy;
            }
            if ((pos->flags & SWP_NOMOVE) == 0) w.SetPosition({pos->x, pos->y});
            return 0;  // no WM_MOVE or WM_SIZE: handled here
        }
        case WM_PAINT:
            Paint(w);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the paint fills the background
        case WM_CLOSE:
            w.OnClose();
            return 0;
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION:
            // The session's end is a close; the process goes once the answer is given. The
            // quit request comes first, as a termination signal's does on Linux, so that a
            // close that would ask (the main window's question) asks nothing and ends at once.
            if (wParam != FALSE) {
                platform::PostQuitMessage(0);
                w.OnClose();
            }
            return 0;
        case WM_KEYDOWN:
            if (w.OnKeyDown(KeyOf(wParam), HeldModifiers())) return 0;
            // Tab goes round the controls that are tab stops (a focused one moves it on).
            if (wParam == VK_TAB) {
                const bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
                if (ChildWindow* next = win32::NextTabStop(w, GetFocus(), back)) next->SetFocus();
                return 0;
            }
            break;
        case WM_DPICHANGED:
            DpiChanged(w, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_COMMAND:
            w.OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_SHOWWINDOW:
            w.m_hiddenWithOwner = wParam == FALSE && lParam == SW_PARENTCLOSING;
            w.OnShowWindow(wParam != FALSE, static_cast<int>(lParam));
            break;
        case kFirstFrameMessage:
            FirstFrameDrawn(w);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The window takes the scale of the monitor it has come to, and its owned pop-ups with
// it (theirs is their owner's: their own notice, when they cross, changes nothing). The
// windows are made anew at the new size: a layered one from the pixels it was given, at
// the monitor's scale or less, so that it fits that monitor's work area and lies on it.
void Window::Native::DpiChanged(Window& w, unsigned dpi, const RECT& suggested) {
    Native& n = *w.m_native;
    if (dpi == 0 || dpi == n.dpi) return;
    const unsigned before = std::exchange(n.dpi, dpi);
    if (before == 0) return;
    double scale = w.m_scale * dpi / before;
    MONITORINFO monitor{sizeof monitor};
    const bool onMonitor =
        GetMonitorInfoW(MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST), &monitor) != FALSE;
    const RECT& area = monitor.rcWork;
    const Size design = n.layeredDesign;
    if (n.layeredSource && onMonitor && design.cx > 0 && design.cy > 0)
        scale = std::min({dpi / static_cast<double>(USER_DEFAULT_SCREEN_DPI),
                          static_cast<double>(area.right - area.left) / design.cx,
                          static_cast<double>(area.bottom - area.top) / design.cy});
    const double ratio = scale / w.m_scale;
    w.SetScale(scale);
    for (Window* popup : std::vector<Window*>(w.m_ownedPopups)) {
        const Rect r = popup->GetWindowRect();
        Resize(*popup, ratio, Point{r.left, r.top});
    }
    if (!n.layeredSource) {
        w.MoveWindow(suggested.left, suggested.top, suggested.right - suggested.left,
                     suggested.bottom - suggested.top, true);
        return;
    }
    Point at{suggested.left, suggested.top};
    if (onMonitor) {
        const Size size{w.Scaled(design.cx), w.Scaled(design.cy)};
        at = {std::max<int>(area.left, std::min<int>(at.x, area.right - size.cx)),
              std::max<int>(area.top, std::min<int>(at.y, area.bottom - size.cy))};
    }
    Resize(w, ratio, at);
}

void Window::Native::Resize(Window& w, double ratio, Point at) {
    if (w.m_native->layeredSource) {
        w.SetLayeredSurface(*w.m_native->layeredSource, at, w.m_native->layeredDesign);
        return;
    }
    const Rect r = w.GetWindowRect();
    w.MoveWindow(at.x, at.y, static_cast<int>(std::lround(r.Width() * ratio)),
                 static_cast<int>(std::lround(r.Height() * ratio)), true);
}

void Window::Native::Paint(Window& w) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(w.m_native->hwnd, &paint);
    if (dc == nullptr) return;
    // A layered window's pixels are its layered appearance; only the others are painted.
    if ((w.m_exStyle & WS_EX_LAYERED) == 0 || !w.m_native->layered.IsSet())
        PaintClient(w, dc, paint.rcPaint);
    EndPaint(w.m_native->hwnd, &paint);
}

void Window::Native::PaintClient(Window& w, HDC dc, const RECT& area) {
    // Colour-keyed, the window is clear where it gives no background of its own.
    const bool keyed = (w.m_exStyle & WS_EX_LAYERED) != 0 && w.m_colorKey;
    const COLORREF background =
        w.OnCtlColor(nullptr).value_or(keyed ? *w.m_colorKey : kDefaultBackground);
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
    win32::GdiCanvas canvas(dc);
    w.OnPaint(canvas);
}

}  // namespace platform
