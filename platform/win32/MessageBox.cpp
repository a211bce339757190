#include "platform/MessageBox.h"

#include <windows.h>

#include <string>
#include <utility>

#include "platform/MessageLoop.h"
#include "platform/Window.h"
#include "platform/win32/LoopWindow.h"
#include "platform/win32/WideText.h"

namespace platform {
namespace {

// The box being shown on this thread, found as it is activated, and its owner.
struct Showing {
    HHOOK hook = nullptr;
    HWND box = nullptr;
    HWND owner = nullptr;
};
thread_local Showing* t_showing = nullptr;

// Centres the box over its owner (the system puts it in the middle of the screen).
LRESULT CALLBACK OnCbt(int code, WPARAM wParam, LPARAM lParam) {
    Showing* s = t_showing;
    if (s == nullptr) return 0;
    if (code == HCBT_ACTIVATE && s->box == nullptr) {
        s->box = reinterpret_cast<HWND>(wParam);
        RECT box{}, owner{};
        MONITORINFO monitor{sizeof monitor};
        if (s->owner != nullptr && GetWindowRect(s->box, &box) && GetWindowRect(s->owner, &owner) &&
            GetMonitorInfoW(MonitorFromWindow(s->owner, MONITOR_DEFAULTTONEAREST), &monitor)) {
            // Kept on the work area of the owner's monitor.
            const RECT& area = monitor.rcWork;
            const Point at = CentreOver(Rect{owner.left, owner.top, owner.right, owner.bottom},
                                        Rect{area.left, area.top, area.right, area.bottom},
                                        Size{box.right - box.left, box.bottom - box.top});
            SetWindowPos(s->box, nullptr, at.x, at.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    return CallNextHookEx(s->hook, code, wParam, lParam);
}

int ShowBox(HWND owner, const std::u16string& text, const std::u16string& caption, unsigned type) {
    Showing showing{nullptr, nullptr, owner};
    Showing* outer = std::exchange(t_showing, &showing);
    showing.hook = SetWindowsHookExW(WH_CBT, OnCbt, nullptr, GetCurrentThreadId());
    // A quit request ends the box as its close button would.
    const UINT_PTR watch = win32::AddTimer(50, [&showing] {
        if (QuitRequested() && showing.box != nullptr) PostMessageW(showing.box, WM_CLOSE, 0, 0);
    });
    // Without an owner the box still keeps the program's other windows from input.
    const UINT modality = owner != nullptr ? MB_APPLMODAL : MB_TASKMODAL;
    const int answer =
        ::MessageBoxW(owner, win32::Wide(text), win32::Wide(caption),
                      (type & (MB_TYPEMASK | MB_ICONMASK)) | modality | MB_SETFOREGROUND);
    win32::RemoveTimer(watch);
    if (showing.hook != nullptr) UnhookWindowsHookEx(showing.hook);
    t_showing = outer;
    // A box with one button has only the one answer, however it was closed.
    const bool cancelled = (type & MB_TYPEMASK) == MB_OKCANCEL && answer != IDOK;
    return cancelled ? IDCANCEL : IDOK;
}

}  // namespace

int ShowSystemMessageBox(Window* owner, std::u16string_view text, std::u16string_view caption,
                         unsigned type) {
    HWND ownerHwnd = owner != nullptr ? reinterpret_cast<HWND>(owner->GetSafeHwnd()) : nullptr;
    return ShowBox(ownerHwnd, std::u16string(text), std::u16string(caption), type);
}

}  // namespace platform
