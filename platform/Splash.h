#pragma once
// A picture on the screen at once, while the program is still making its windows: a
// child process forked at the start shows it with plain Xlib and cairo in an
// override-redirect window, at the place where CenterWindow puts a window of its size on
// the primary monitor: at once where the X server alone tells that place, else once the
// program's GUI runs. The window takes no input: clicks and drags reach what lies
// beneath, soon the main window itself, which shows the same picture. It goes shortly after the
// main window (see MainWindow) has put its first frame on the screen, at once when a message box
// shows, at the latest after two seconds, and with this object.

#include <chrono>

namespace platform {

class Splash {
public:
    // At the top of main(), before any thread exists: starts the child, which opens its own
    // X connection and decodes PNG resource `id` while the program starts its GUI.
    explicit Splash(unsigned id);
    ~Splash();
    Splash(const Splash&) = delete;
    Splash& operator=(const Splash&) = delete;

    // After StartGui, in the instance that goes on: lets the child show the picture, or
    // moves it to where GDK puts the main window should the X server have told the child
    // otherwise. Nothing is shown without a compositing manager or a 32-bit visual (the
    // picture's soft edges need both), nor where the main window is scaled, nor while
    // another launcher holds the display, nor where the window manager places new windows
    // itself. Without this call the child shows nothing more and ends with this object.
    void Show();

private:
    struct Signals;
    void End();

    unsigned m_id;
    int m_pid = -1;       // the child's process id
    int m_orders = -1;    // the socket to the child
    unsigned m_poll = 0;  // the timer that watches the main window
    std::chrono::steady_clock::time_point m_endAt;
};

}  // namespace platform
