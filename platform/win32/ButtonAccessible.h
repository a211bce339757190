#pragma once
// What assistive technologies find of a button's window: the system's accessible object
// of its client area, but a push button's role, state and action (our window's class is
// no system button, which would make it one by itself).

#include <windows.h>

namespace platform::win32 {

// The answer to the button window's WM_GETOBJECT; 0 (the system's own answer) for
// objects other than the client's, or where no object can be made.
LRESULT ButtonAccessibleObject(HWND button, WPARAM wParam, LPARAM lParam);

// What the object reports as pressed: asked of the button's window when it is read.
inline constexpr UINT kButtonPushedQuery = WM_APP + 0x32;

}  // namespace platform::win32
