#pragma once
// A second connection to the test's X display for driving and observing windows the
// way a player would: finding windows, reading their geometry and the screen's pixels,
// and moving the pointer or pressing keys through XTest.

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

using namespace std::chrono_literals;

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// Starts GTK in this process once (the program's own start-up path); fails the test
// when there is no display.
void EnsureGtk();

// Runs the default GLib main context (and so GTK) until pred() holds or the time is up.
bool PumpUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout = 5s);
// Runs the default main context for a while.
void Pump(std::chrono::milliseconds duration);
// Polls pred() without running any main loop (for windows of another process).
bool WaitUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout = 10s);

class XSession {
public:
    XSession();  // opens $DISPLAY; throws when it cannot
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    Display* display() const { return m_display; }
    ::Window root() const;

    // Top-level client windows (those with WM_STATE, or managed children) with this
    // title (_NET_WM_NAME or WM_NAME); mapped ones only unless told otherwise.
    std::vector<::Window> FindWindows(const std::string& title, bool mappedOnly = true);
    // Top-level client windows whose _NET_WM_PID is pid.
    std::vector<::Window> FindWindowsOfPid(pid_t pid, bool mappedOnly = true);
    std::optional<::Window> WaitForWindow(const std::string& title,
                                          std::chrono::milliseconds timeout = 10s);

    // Root-relative geometry of a window's client area; whether it is viewable.
    ScreenRect Geometry(::Window w);
    bool IsMapped(::Window w);
    std::string Title(::Window w);
    std::string StringProperty(::Window w, const char* name);
    std::vector<unsigned long> CardinalProperty(::Window w, const char* name);
    bool HasState(::Window w, const char* netWmState);  // e.g. "_NET_WM_STATE_HIDDEN"
    // The window has a non-rectangular bounding shape (the Shape extension).
    bool IsShaped(::Window w);

    // Screen pixels as 0x00RRGGBB, row by row.
    std::vector<std::uint32_t> Capture(const ScreenRect& r);
    std::uint32_t PixelAt(int x, int y);

    // Windows of this very process need their main loop to run while input is played
    // (a drag is only a drag when the press was seen before the release): with this on,
    // the pauses inside Drag and friends run the default main context.
    void PumpWhileWaiting(bool pump) { m_pump = pump; }
    void Wait(std::chrono::milliseconds duration);

    void MoveTo(int x, int y);
    void Press(unsigned button = 1);
    void Release(unsigned button = 1);
    void Click(int x, int y, unsigned button = 1);
    // Press at from, move in steps to to, release.
    void Drag(int fromX, int fromY, int toX, int toY, int steps = 10);
    // The same for a window manager's move of another process's window: the manager
    // takes the pointer only once that process has seen the press, which on a busy machine
    // can be after the last step. So the button stays down, the pointer touching to again,
    // until arrived() holds or the time is up; then the release. Returns arrived().
    bool DragUntil(int fromX, int fromY, int toX, int toY, const std::function<bool()>& arrived,
                   std::chrono::milliseconds timeout = 10s);
    // A key by keysym name ("Return", "Escape", "F4"), with modifiers ("Alt_L", ...).
    void Key(const std::string& keysym, const std::vector<std::string>& modifiers = {});
    void Sync();
    // Asks the window manager to close the window, as a taskbar's close does
    // (_NET_CLOSE_WINDOW); the window gets WM_DELETE_WINDOW.
    void RequestClose(::Window w);
    // Asks the window manager to activate the window, as a taskbar's click does: a
    // minimised window comes back.
    void RequestActivate(::Window w);
    // Asks the window manager to move the window's top-left corner to x, y, as a drag
    // of it would.
    void RequestMove(::Window w, int x, int y);

    // A compositing manager owns _NET_WM_CM_S0.
    bool CompositorRunning();
    // The name of the cursor the pointer shows now (XFixes), e.g. "hand2"; empty when
    // the cursor has no name.
    std::string CursorName();

private:
    void CollectClients(::Window w, std::vector<::Window>& out);
    void PressAndMove(int fromX, int fromY, int toX, int toY, int steps);
    void SendToWindowManager(::Window w, const char* message, std::initializer_list<long> data);
    Display* m_display = nullptr;
    bool m_pump = false;
};

// A pid's exit, without blocking: the exit code, or nothing while it runs.
std::optional<int> TryReap(pid_t pid);
// Waits for a child process to end; nothing when it is still running after timeout.
std::optional<int> WaitForExit(pid_t pid, std::chrono::milliseconds timeout = 10s);

}  // namespace testsupport
