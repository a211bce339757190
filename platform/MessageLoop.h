#pragma once
// The program's message loop: one GUI thread runs it, nested runs stand in for the
// framework's modal runs, and a quit request ends all of them. Work reaches the GUI thread
// through Post, from any thread, and through timers (Timer.h).

#include <functional>
#include <memory>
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

// Runs task on the GUI thread the next time its loop runs. Callable from any thread.
void Post(std::function<void()> task);

// Calls onExit on the GUI thread with the wait status of the child process pid once it
// ends, and reaps it, so that no zombie stays while the loop runs.
void WatchChildExit(int pid, std::function<void(int waitStatus)> onExit);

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
    struct Loop;  // the toolkit's loop
    std::unique_ptr<Loop> m_loop;
    bool m_running = false;
    bool m_ended = false;
};

}  // namespace platform
