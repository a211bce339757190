#pragma once
// The program's message loops: nested GLib main loops standing in for the framework's
// modal runs, and the quit request that ends all of them.

#include <glib.h>

#include <optional>

namespace platform {

// Posts the quit request with an exit code. Every running modal loop ends once control
// returns to it, innermost first; loops started afterwards end at once.
void PostQuitMessage(int code);

// The exit code of a pending quit request, if one was posted.
std::optional<int> QuitRequested();

// From now on SIGTERM, SIGINT and SIGHUP post the quit request (code 0) on the GUI
// thread, so the program ends as when its window is closed: a download is cancelled and
// its temporary file removed, the windows are torn down in order.
void QuitOnTerminationSignals();

// Drops a pending quit request (used where a test runs several sessions in one process).
void ClearQuitRequest();

// One nested run of the main loop. Run() returns when Quit() was called for this run
// (true) or when a quit request ended it (false).
class ModalLoop {
public:
    ModalLoop();
    ~ModalLoop();
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;

    bool Run();
    void Quit();
    bool IsRunning() const { return m_running; }
    // While this run goes on: whether a run that encloses it has been told to end (a
    // window whose modal run holds this one is closing) or a quit request is pending.
    // What this run waits for should then be given up.
    bool EnclosingRunEnding() const;

private:
    GMainLoop* m_loop;
    bool m_running = false;
    bool m_ended = false;
};

}  // namespace platform
