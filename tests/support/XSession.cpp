/*
 * Finds, inspects and drives X windows over a connection of its own, and waits for windows and
 * child processes. Lookups by title or pid share one recursive walk of the window tree, then
 * filter what it found by properties read from the server. The input methods play XTest events and
 * end in a sync, so the server has handled the input on return, though the receiving program may
 * not have. Waiting comes in two kinds: one iterates the default GLib main context, the other only
 * sleeps, and m_pump picks between them for the pauses inside a drag.
 */
#include "support/XSession.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>
#include <glib.h>
#include <sys/wait.h>

#include <stdexcept>

#include <thread>
#include "platform/Startup.h"

namespace testsupport {

void EnsureGtk() {
    // The static's initialiser runs once. If it throws, the static stays uninitialised and the
    // next call tries to start GTK again.
    static const bool started = [] {
        int argc = 0;
        char** argv = nullptr;
        const platform::Result<void> gui = platform::StartGui(&argc, &argv);
        if (!gui) throw std::runtime_error(gui.Error().reason);
        return true;
    }();
    (void)started;
}

bool PumpUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    // The condition is asked before the clock, so one that already holds succeeds even with a zero
    // timeout, and one that came true in the last round still counts.
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        // Does not block, since pred may depend on something that wakes no GLib source. It sleeps
        // only when nothing was dispatched, so a backlog of events drains without pauses.
        if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(2ms);
    }
    return true;
}

// The condition never holds, so the loop runs for the full time and its false result means nothing
// here.
void Pump(std::chrono::milliseconds duration) {
    PumpUntil([] { return false; }, duration);
}

bool WaitUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// The error handler belongs to the whole process, not to this connection. Without it Xlib's
// default handler would end the process on the first query of a destroyed window.
XSession::XSession() {
    // Windows come and go while the tests look at them; a vanished one only makes that
    // query come back empty.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    m_display = XOpenDisplay(nullptr);
    if (m_display == nullptr) throw std::runtime_error("XSession: cannot open the X display");
}

XSession::~XSession() {
    XCloseDisplay(m_display);
}

::Window XSession::root() const {
    return DefaultRootWindow(m_display);
}

// Descends from w and stops at the first window on each branch that carries WM_STATE. A window
// manager's frame normally lacks that property, so the walk passes through it to the client
// inside; a client's own child windows are not visited.
void XSession::CollectClients(::Window w, std::vector<::Window>& out) {
    Atom wmState = XInternAtom(m_display, "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A missing property still reports Success, with type None, so both have to be tested.
    if (XGetWindowProperty(m_display, w, wmState, 0, 2, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) == Success &&
        type != None) {
        if (data != nullptr) XFree(data);
        out.push_back(w);
        return;
    }
    if (data != nullptr) XFree(data);
    ::Window rootReturn = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int n = 0;
    // Zero means the query failed, as for a window destroyed since its parent was listed; that
    // branch then adds nothing.
    if (XQueryTree(m_display, w, &rootReturn, &parent, &children, &n) == 0) return;
    for (unsigned int i = 0; i < n; ++i) CollectClients(children[i], out);
    if (children != nullptr) XFree(children);
}

// Results keep the order of the tree walk. XQueryTree lists siblings from the bottom of the stack
// to the top, so among several matches the first is the lowest.
std::vector<::Window> XSession::FindWindows(const std::string& title, bool mappedOnly) {
    std::vector<::Window> all, found;
    CollectClients(root(), all);
    for (::Window w : all)
        if (Title(w) == title && (!mappedOnly || IsMapped(w))) found.push_back(w);
    return found;
}

std::vector<::Window> XSession::FindWindowsOfPid(pid_t pid, bool mappedOnly) {
    std::vector<::Window> all, found;
    CollectClients(root(), all);
    for (::Window w : all) {
        const auto pids = CardinalProperty(w, "_NET_WM_PID");
        // A window without the property gives an empty list and is passed over.
        if (!pids.empty() && static_cast<pid_t>(pids[0]) == pid && (!mappedOnly || IsMapped(w)))
            found.push_back(w);
    }
    return found;
}

std::optional<::Window> XSession::WaitForWindow(const std::string& title,
                                                std::chrono::milliseconds timeout) {
    std::optional<::Window> result;
    WaitUntil(
        [&] {
            // Each poll walks the tree afresh and, by the default argument, accepts viewable
            // windows only. The result stays empty when the time runs out.
            const auto windows = FindWindows(title);
            if (!windows.empty()) result = windows.front();
            return result.has_value();
        },
        timeout);
    return result;
}

// The attributes give x and y relative to the parent, which may be a window manager's frame, so
// the window's own origin is translated to root coordinates instead. A vanished window gives an
// all-zero rectangle.
ScreenRect XSession::Geometry(::Window w) {
    XWindowAttributes a{};
    if (XGetWindowAttributes(m_display, w, &a) == 0) return {};
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(m_display, w, root(), 0, 0, &x, &y, &child);
    return ScreenRect{x, y, a.width, a.height};
}

// IsViewable also requires every ancestor to be mapped, so a mapped window inside an unmapped
// frame counts as not mapped.
bool XSession::IsMapped(::Window w) {
    XWindowAttributes a{};
    return XGetWindowAttributes(m_display, w, &a) != 0 && a.map_state == IsViewable;
}

std::string XSession::StringProperty(::Window w, const char* name) {
    Atom prop = XInternAtom(m_display, name, False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string value;
    // The length is in units of four bytes, so at most 16384 bytes are read and a longer value is
    // cut there. A property whose format is not 8 gives an empty string.
    if (XGetWindowProperty(m_display, w, prop, 0, 4096, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && format == 8)
        value.assign(reinterpret_cast<char*>(data), count);
    if (data != nullptr) XFree(data);
    return value;
}

// An absent _NET_WM_NAME and an empty one look the same here; both fall back to WM_NAME.
std::string XSession::Title(::Window w) {
    std::string title = StringProperty(w, "_NET_WM_NAME");
    return title.empty() ? StringProperty(w, "WM_NAME") : title;
}

std::vector<unsigned long> XSession::CardinalProperty(::Window w, const char* name) {
    Atom prop = XInternAtom(m_display, name, False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(m_display, w, prop, 0, 1 << 20, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && format == 32) {
        // Xlib hands over format 32 items as C longs, eight bytes each on 64-bit Linux, so reading
        // them as 32-bit integers would mix in padding. The count is in items, not bytes.
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        values.assign(longs, longs + count);
    }
    if (data != nullptr) XFree(data);
    return values;
}

// The property is a list of atoms, which are format 32 items too, so the cardinal reader serves
// for it.
bool XSession::HasState(::Window w, const char* netWmState) {
    const Atom wanted = XInternAtom(m_display, netWmState, False);
    for (unsigned long atom : CardinalProperty(w, "_NET_WM_STATE"))
        if (atom == wanted) return true;
    return false;
}

bool XSession::IsShaped(::Window w) {
    int bounding = 0, clip = 0, xb = 0, yb = 0, xc = 0, yc = 0;
    unsigned int wb = 0, hb = 0, wc = 0, hc = 0;
    XShapeQueryExtents(m_display, w, &bounding, &xb, &yb, &wb, &hb, &clip, &xc, &yc, &wc, &hc);
    if (!bounding) return false;
    int count = 0, ordering = 0;
    XRectangle* rects = XShapeGetRectangles(m_display, w, ShapeBounding, &count, &ordering);
    if (rects != nullptr) XFree(rects);
    // A bounding shape made of a single rectangle does not count as shaped; it takes at least two,
    // as rounded corners would give.
    return count > 1;
}

// Pixel (x, y) of the rectangle is at index y * width + x: with a width of 3, the pixel at (1, 2)
// is number 7. The result is empty when the server refuses the area, as it does for one reaching
// beyond the screen.
std::vector<std::uint32_t> XSession::Capture(const ScreenRect& r) {
    std::vector<std::uint32_t> pixels;
    XImage* image = XGetImage(m_display, root(), r.x, r.y, static_cast<unsigned>(r.width),
                              static_cast<unsigned>(r.height), AllPlanes, ZPixmap);
    if (image == nullptr) return pixels;
    pixels.reserve(static_cast<size_t>(r.width) * r.height);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
}

// A failed capture returns 0, which is also the value of black.
std::uint32_t XSession::PixelAt(int x, int y) {
    const auto pixels = Capture(ScreenRect{x, y, 1, 1});
    return pixels.empty() ? 0 : pixels[0];
}

void XSession::MoveTo(int x, int y) {
    // Screen -1 stands for the screen the pointer is on now.
    XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
    Sync();
}

void XSession::Press(unsigned button) {
    XTestFakeButtonEvent(m_display, button, True, CurrentTime);
    Sync();
}

void XSession::Release(unsigned button) {
    XTestFakeButtonEvent(m_display, button, False, CurrentTime);
    Sync();
}

void XSession::Click(int x, int y, unsigned button) {
    MoveTo(x, y);
    Press(button);
    Release(button);
}

void XSession::Wait(std::chrono::milliseconds duration) {
    if (m_pump)
        Pump(duration);
    else
        std::this_thread::sleep_for(duration);
}

// Leaves the button down; the caller has to release it. The pauses give the target time to see the
// pointer arrive and the press happen before motion starts.
void XSession::PressAndMove(int fromX, int fromY, int toX, int toY, int steps) {
    MoveTo(fromX, fromY);
    Wait(30ms);
    Press(1);
    Wait(50ms);
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing keeps rounding from adding up and makes the last step land
        // on the target: from 0 to 25 in 10 steps gives 2, 5, 7 and so on up to 25.
        MoveTo(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
        Wait(15ms);
    }
}

void XSession::Drag(int fromX, int fromY, int toX, int toY, int steps) {
    PressAndMove(fromX, fromY, toX, toY, steps);
    Wait(50ms);
    Release(1);
}

bool XSession::DragUntil(int fromX, int fromY, int toX, int toY,
                         const std::function<bool()>& arrived, std::chrono::milliseconds timeout) {
    PressAndMove(fromX, fromY, toX, toY, 10);
    const auto end = std::chrono::steady_clock::now() + timeout;
    bool done = false;
    // The result is stored before the clock is looked at, so done holds the latest answer
    // whichever test ends the loop.
    while (!(done = arrived()) && std::chrono::steady_clock::now() < end) {
        // A pointer that stays put sends no motion: step off and back.
        MoveTo(toX - 1, toY);
        Wait(25ms);
        MoveTo(toX, toY);
        Wait(25ms);
    }
    // Released after a timeout too, or the button would still be down for the input that follows.
    Release(1);
    return done;
}

// Modifiers go down in the given order and come up in reverse around the key: Alt_L with F4 plays
// Alt down, F4 down, F4 up, Alt up. One sync at the end is enough, as requests on one connection
// are handled in order.
void XSession::Key(const std::string& keysym, const std::vector<std::string>& modifiers) {
    std::vector<KeyCode> mods;
    for (const std::string& m : modifiers) {
        mods.push_back(XKeysymToKeycode(m_display, XStringToKeysym(m.c_str())));
        XTestFakeKeyEvent(m_display, mods.back(), True, CurrentTime);
    }
    const KeyCode code = XKeysymToKeycode(m_display, XStringToKeysym(keysym.c_str()));
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    for (auto it = mods.rbegin(); it != mods.rend(); ++it)
        XTestFakeKeyEvent(m_display, *it, False, CurrentTime);
    Sync();
}

void XSession::Sync() {
    XSync(m_display, False);
}

// The message goes to the root window with the substructure masks, which is where a window manager
// listens; w only names the window concerned. At most five values fit in data, and those not given
// stay zero.
void XSession::SendToWindowManager(::Window w, const char* message,
                                   std::initializer_list<long> data) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = XInternAtom(m_display, message, False);
    event.xclient.format = 32;
    int i = 0;
    for (long value : data) event.xclient.data.l[i++] = value;
    XSendEvent(m_display, root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    Sync();
}

void XSession::RequestClose(::Window w) {
    SendToWindowManager(w, "_NET_CLOSE_WINDOW", {CurrentTime, 2 /* from a pager or taskbar */});
}

void XSession::RequestActivate(::Window w) {
    // The source comes first and the time second, the reverse of _NET_CLOSE_WINDOW.
    SendToWindowManager(w, "_NET_ACTIVE_WINDOW", {2 /* from a pager or taskbar */, CurrentTime});
}

// The flags come to 10 + 256 + 512 + 8192 = 8970. The bits for width and height are not set, so
// the size is left alone.
void XSession::RequestMove(::Window w, int x, int y) {
    // Static gravity: x, y are the window's own top-left corner; x and y given; from a pager.
    SendToWindowManager(w, "_NET_MOVERESIZE_WINDOW",
                        {StaticGravity | (1 << 8) | (1 << 9) | (2 << 12), x, y});
}

bool XSession::CompositorRunning() {
    const Atom cm = XInternAtom(m_display, "_NET_WM_CM_S0", False);
    return XGetSelectionOwner(m_display, cm) != None;
}

std::string XSession::CursorName() {
    XFixesCursorImage* image = XFixesGetCursorImage(m_display);
    if (image == nullptr) return {};
    // Copied before the image is freed, because the name lies in the same block of memory.
    std::string name = image->name != nullptr ? image->name : "";
    XFree(image);
    return name;
}

// waitpid gives 0 while the child runs and -1 for a pid that is no child or was already reaped;
// both return nothing. Success consumes the exit status, so a second call for the same pid finds
// nothing. Death by a signal is reported as a shell does: signal 9 gives 137.
std::optional<int> TryReap(pid_t pid) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r != pid) return std::nullopt;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return std::nullopt;
}

// Sleeps between polls and runs no main loop, so windows of this process stand still meanwhile.
// Once a code has been returned, the pid cannot be waited for again.
std::optional<int> WaitForExit(pid_t pid, std::chrono::milliseconds timeout) {
    std::optional<int> code;
    WaitUntil([&] { return (code = TryReap(pid)).has_value(); }, timeout);
    return code;
}

}  // namespace testsupport
