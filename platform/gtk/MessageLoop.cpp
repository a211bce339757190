#include "platform/MessageLoop.h"

#include <glib-unix.h>

#include <algorithm>
#include <csignal>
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

ModalLoop::ModalLoop() : m_loop(g_main_loop_new(nullptr, FALSE)) {}

ModalLoop::~ModalLoop() {
    g_main_loop_unref(m_loop);
}

bool ModalLoop::Run() {
    LoopState& s = State();
    if (s.quitCode) return false;
    m_ended = false;
    m_running = true;
    s.running.push_back(m_loop);
    g_main_loop_run(m_loop);
    s.running.erase(std::find(s.running.begin(), s.running.end(), m_loop));
    m_running = false;
    return m_ended && !s.quitCode;
}

bool ModalLoop::EnclosingRunEnding() const {
    const LoopState& s = State();
    if (s.quitCode) return true;
    for (GMainLoop* loop : s.running) {
        if (loop == m_loop) break;
        if (!g_main_loop_is_running(loop)) return true;
    }
    return false;
}

void ModalLoop::Quit() {
    m_ended = true;
    if (m_running) g_main_loop_quit(m_loop);
}

}  // namespace platform
