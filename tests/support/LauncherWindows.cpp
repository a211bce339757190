/*
 * Finds a process's windows by asking the X server until a condition holds or the time runs out.
 * WaitForPlacedLauncherWindows chains two such waits: WaitForLauncherWindows picks the main window
 * by title and the dialog by its equal rectangle, then WaitUntilPlaced checks that this rectangle
 * has the wanted width and stays still. StartPictures looks once, without waiting, and over the
 * whole screen instead of one process.
 */
#include "support/LauncherWindows.h"

#include <vector>

namespace testsupport {

::Window WindowOfPid(XSession& x, pid_t pid, const std::string& title) {
    for (::Window w : x.FindWindowsOfPid(pid))
        if (x.Title(w) == title) return w;
    return 0;
}

::Window WaitForWindowOfPid(XSession& x, pid_t pid, const std::string& title,
                            std::chrono::milliseconds timeout) {
    ::Window found = 0;
    // found keeps the result of the last search, so a timeout leaves it 0 and the return value is
    // not needed.
    WaitUntil([&] { return (found = WindowOfPid(x, pid, title)) != 0; }, timeout);
    return found;
}

std::optional<LauncherWindows> WaitForLauncherWindows(XSession& x, pid_t pid,
                                                      std::chrono::milliseconds timeout) {
    LauncherWindows found;
    const bool shown = WaitUntil(
        [&] {
            // Each attempt starts afresh, so a window seen earlier but gone by now cannot end up
            // in the result.
            found = {};
            const std::vector<::Window> windows = x.FindWindowsOfPid(pid);
            for (::Window w : windows)
                if (x.Title(w) == "Varnosk") found.main = w;
            // A window that has only just mapped may not have its size yet.
            if (found.main == 0 || x.Geometry(found.main).width <= 10) return false;
            for (::Window w : windows)
                if (w != found.main && x.Geometry(w) == x.Geometry(found.main)) found.dialog = w;
            return found.dialog != 0;
        },
        timeout);
    if (!shown) return std::nullopt;
    return found;
}

bool WaitUntilPlaced(XSession& x, const LauncherWindows& windows, int width,
                     std::chrono::milliseconds timeout) {
    return WaitUntil(
        [&] {
            const ScreenRect before = x.Geometry(windows.main);
            if (before.width != width || x.Geometry(windows.dialog) != before) return false;
            // Two readings 200 ms apart must agree for both windows; a move in between fails this
            // attempt and the wait goes on.
            x.Wait(200ms);
            return x.Geometry(windows.main) == before && x.Geometry(windows.dialog) == before;
        },
        timeout);
}

std::optional<LauncherWindows> WaitForPlacedLauncherWindows(XSession& x, pid_t pid, int width) {
    std::optional<LauncherWindows> windows = WaitForLauncherWindows(x, pid);
    if (windows && !WaitUntilPlaced(x, *windows, width)) return std::nullopt;
    return windows;
}

::Window WaitForCloseQuestion(XSession& x, pid_t pid, std::chrono::milliseconds timeout) {
    ::Window question = 0;
    WaitUntil(
        [&] {
            for (::Window w : x.FindWindowsOfPid(pid))
                if (x.HasState(w, "_NET_WM_STATE_MODAL")) question = w;
            return question != 0;
        },
        timeout);
    return question;
}

int StartPictures(XSession& x) {
    Display* d = x.display();
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    int pictures = 0;
    // Window managers do not reparent override-redirect windows, so they stay direct children of
    // the root and one level of the tree is enough.
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(d, children[i], &a) && a.override_redirect &&
            a.map_state == IsViewable && a.width == 1334 && a.height == 725)
            ++pictures;
    }
    if (children != nullptr) XFree(children);
    return pictures;
}

}  // namespace testsupport
