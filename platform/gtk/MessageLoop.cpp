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

void WatchChildExit(int pid, std::function<void(int waitStatus)> onExit) {
    // NOLINTNEXTLINE(cppcoreguidelines-owning-memory): the watch's destroy notify frees it
    g_child_watch_add_full(G_PRIORITY_DEFAULT, pid, OnChildExit, new ExitHandler(std::move(onExit)),
                           DropExitHandler);
}

struct Timer::Source {
    std::function<bool()> tick;
    guint id = 0;
    bool* destroyed = nullptr;  // set while a tick runs, which may destroy its timer

    ~Source() {
        if (destroyed != nullptr) *destroyed = true;
    }

    static gboolean OnTick(gpointer data) {
        auto* self = static_cast<Source*>(data);
        bool destroyed = false;
        self->destroyed = &destroyed;
        const bool again = self->tick();
        if (destroyed) return G_SOURCE_REMOVE;
        self->destroyed = nullptr;
        if (again && self->id != 0) return G_SOURCE_CONTINUE;
        self->id = 0;
        return G_SOURCE_REMOVE;
    }
};

Timer::Timer(std::chrono::milliseconds interval, std::function<bool()> tick)
    : m_source(std::make_unique<Source>()) {
    m_source->tick = std::move(tick);
    m_source->id = g_timeout_add(static_cast<guint>(std::max<std::int64_t>(0, interval.count())),
                                 Source::OnTick, m_source.get());
}

Timer::~Timer() {
    Stop();
}

Timer::Timer(Timer&&) noexcept = default;

Timer& Timer::operator=(Timer&& other) noexcept {
    if (this != &other) {
        Stop();
        m_source = std::move(other.m_source);
    }
    return *this;
}

void Timer::Stop() {
    if (m_source && m_source->id != 0) g_source_remove(std::exchange(m_source->id, 0));
}

bool Timer::IsActive() const {
    return m_source && m_source->id != 0;
}

struct ModalLoop::Loop {
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    ~Loop() { g_main_loop_unref(loop); }
};

ModalLoop::ModalLoop() : m_loop(std::make_unique<Loop>()) {}

ModalLoop::~ModalLoop() = default;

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
