#pragma once
// The Win32 side of a platform::ChildWindow: a child HWND of a class of our own whose
// pointer names the control, and what the control kinds share (the messages every control
// handles alike, a paint over the parent's own pixels).

#include <windows.h>

#include <functional>

#include "platform/Canvas.h"
#include "platform/ChildWindow.h"

namespace platform {

struct ChildWindow::Signals {
    // A control's window, hidden, of a class registered with proc; it waits under a
    // parking window until Attach places it in its parent.
    static HWND Create(const wchar_t* className, WNDPROC proc, ChildWindow* control);
    static HWND Of(const ChildWindow& control) { return reinterpret_cast<HWND>(control.m_widget); }
    // The control a window of ours stands for; null once it has gone.
    static ChildWindow* From(HWND hwnd);
    // What every control does with a message its kind leaves alone; the window procedure
    // of the plain control.
    static LRESULT CALLBACK Default(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Paints the control in a buffer that first holds what its parent and the controls
    // beneath it paint there, then copies the buffer onto the screen: a control drawn with
    // alpha, or text without a background, shows them through. Each kind paints itself
    // alone into the DC of a WM_PRINTCLIENT.
    static void PaintOverParent(ChildWindow& control, const std::function<void(HDC)>& paint);
};

namespace win32 {

// The control that Tab (or, back, Shift+Tab) moves the focus to from the window with the
// focus (a control's own or one inside it; none: from outside the controls): the next
// visible tab stop, in rows from the top and left to right within a row, round the end.
// Null when the window has none.
ChildWindow* NextTabStop(const Window& parent, HWND focus, bool back);

}  // namespace win32
}  // namespace platform
