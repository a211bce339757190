#pragma once
// The launcher's two windows as another process sees them: the main window, titled
// "Varnosk", and the browser dialog lying exactly over it.

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

#include "support/XSession.h"

namespace testsupport {

struct LauncherWindows {
    ::Window main = 0;
    ::Window dialog = 0;
};

// The first mapped window of pid with this title; 0 while there is none.
::Window WindowOfPid(XSession& x, pid_t pid, const std::string& title);
// Waits for such a window; 0 when none came in time.
::Window WaitForWindowOfPid(XSession& x, pid_t pid, const std::string& title,
                            std::chrono::milliseconds timeout = 10s);

// Waits until the main window has its size and another window of pid shares its rectangle.
std::optional<LauncherWindows> WaitForLauncherWindows(XSession& x, pid_t pid,
                                                      std::chrono::milliseconds timeout = 20s);

// Waits until both windows share one rectangle of this width and it stops moving (the
// window manager may still be placing them after they have mapped).
bool WaitUntilPlaced(XSession& x, const LauncherWindows& windows, int width = 1334,
                     std::chrono::milliseconds timeout = 10s);

// Mapped override-redirect windows of the skin's size: the start-up picture.
int StartPictures(XSession& x);

// The close question of pid (a modal window of its own) once it shows; 0 when none came.
::Window WaitForCloseQuestion(XSession& x, pid_t pid, std::chrono::milliseconds timeout = 10s);

// Both of the above: the two windows once they have been placed at this width.
std::optional<LauncherWindows> WaitForPlacedLauncherWindows(XSession& x, pid_t pid,
                                                            int width = 1334);

}  // namespace testsupport
