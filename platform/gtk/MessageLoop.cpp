/*
 * Runs nested GLib main loops on the default context, with a Win32-style quit request that ends
 * them together. PostQuitMessage stores the code and stops each loop listed in State; from then on
 * ModalLoop::Run refuses to start until ClearQuitRequest. State has no lock; Post does not touch
 * it and may be called from other threads.
 */
#include "platform/MessageLoop.h"

#include <glib-unix.h>
#include <glib.h>

#include <algorithm>
#include <csignal>
#include <utility>
#include <vector>

namespace platform {
namespace {

// The loops currently running, innermost last; and the pending quit request.
struct LoopState {
    std::vector<GMainLoop*> running;
    std::optional<int> quitCode;
};

LoopState& State() {
    static LoopState state;
    return state;
}

// GLib calls this from the main loop, not in signal context, so it may touch State. The source
// stays installed for later signals.
gboolean OnTerminationSignal(gpointer) {
    PostQuitMessage(0);
    return G_SOURCE_CONTINUE;
}

using Task = std::function<void()>;
using ExitHandler = std::function<void(int)>;

gboolean RunTask(gpointer data) {
    (*static_cast<Task*>(data))();
    return G_SOURCE_REMOVE;
}

void DropTask(gpointer data) {
    delete static_cast<Task*>(data);  // NOLINT(cppcoreguidelines-owning-memory)
}

void OnChildExit(GPid pid, gint status, gpointer data) {
    g_spawn_close_pid(pid);
    (*static_cast<ExitHandler*>(data))(status);
}

void DropExitHandler(gpointer data) {
    delete static_cast<ExitHandler*>(data);  // NOLINT(cppcoreguidelines-owning-memory)
}

}  // namespace

void QuitOnTerminationSignals() {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        g_unix_signal_add(signal, OnTerminationSignal, nullptr);
}

void PostQuitMessage(int code) {
    LoopState& s = State();
    // The first code wins: a SIGTERM after PostQuitMessage(3) asks for 0 but leaves 3.
    if (!s.quitCode) s.quitCode = code;
    for (GMainLoop* loop : s.running) g_main_loop_quit(loop);
}

std::optional<int> QuitRequested() {
    return State().quitCode;
}

void ClearQuitRequest() {
    State().quitCode.reset();
}

void Post(std::function<void()> task) {
    // g_idle_add_full attaches to the default context and wakes it, from any thread.
    // NOLINTNEXTLINE(cppcoreguidelines-owning-memory): DropTask frees it
    g_idle_add_full(G_PRIORITY_DEFAULT, RunTask, new Task(std::move(task)), DropTask);
}

// onExit gets the raw wait status, not the exit code: on Linux, exit(3) arrives as 768.
void WatchChildExit(int pid, std::function<void(int waitStatus)> onExit) {
    // NOLINTNEXTLINE(cppcoreguidelines-owning-memory): the watch's destroy notify frees it
    g_child_watch_add_full(G_PRIORITY_DEFAULT, pid, OnChildExit, new ExitHandler(std::move(onExit)),
                           DropExitHandler);
}

struct ModalLoop::Loop {
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    ~Loop() { g_main_loop_unref(loop); }
};

ModalLoop::ModalLoop() : m_loop(std::make_unique<Loop>()) {}

ModalLoop::~ModalLoop() = default;

// True only when this loop's own Quit ended it and no quit request is pending. A Quit made before
// Run is forgotten, as m_ended is reset here.
bool ModalLoop::Run() {
    LoopState& s = State();
    if (s.quitCode) return false;
    m_ended = false;
    m_running = true;
    s.running.push_back(m_loop->loop);
    g_main_loop_run(m_loop->loop);
    s.running.erase(std::find(s.running.begin(), s.running.end(), m_loop->loop));
    m_running = false;
    return m_ended && !s.quitCode;
}

// An outer loop told to quit stays in the running list until the loops inside it return; finding
// one stopped there means this loop is holding it up.
bool ModalLoop::EnclosingRunEnding() const {
    const LoopState& s = State();
    if (s.quitCode) return true;
    for (GMainLoop* loop : s.running) {
        if (loop == m_loop->loop) break;
        if (!g_main_loop_is_running(loop)) return true;
    }
    return false;
}

void ModalLoop::Quit() {
    m_ended = true;
    if (m_running) g_main_loop_quit(m_loop->loop);
}

}  // namespace platform
