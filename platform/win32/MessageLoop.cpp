#include "platform/MessageLoop.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/win32/LoopWindow.h"

namespace platform {

struct ModalLoop::Loop {
    bool quitting = false;  // told to end, still unwinding
};

namespace {

// The runs going on, innermost last (each by its flag that it was told to end); and the
// pending quit request. GUI thread only.
struct LoopState {
    std::vector<bool*> running;
    std::optional<int> quitCode;
};

LoopState& State() {
    static LoopState state;
    return state;
}

// A message that only wakes GetMessageW, so a run sees that it should end.
void Wake() {
    PostMessageW(win32::LoopWindow(), WM_NULL, 0, 0);
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
        return FALSE;
    Post([] { PostQuitMessage(0); });
    return TRUE;
}

}  // namespace

// Windows has no signals for this: the console's Ctrl+C, Ctrl+Break and close stand in.
// The session's end reaches the windows as WM_QUERYENDSESSION instead.
void QuitOnTerminationSignals() {
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void PostQuitMessage(int code) {
    LoopState& s = State();
    if (!s.quitCode) s.quitCode = code;
    for (bool* quitting : s.running) *quitting = true;
    Wake();
}

std::optional<int> QuitRequested() {
    return State().quitCode;
}

void ClearQuitRequest() {
    State().quitCode.reset();
}

void Post(std::function<void()> task) {
    win32::QueueTask(std::move(task));
}

void WatchChildExit(int pid, std::function<void(int waitStatus)> onExit) {
    struct Watch {
        HANDLE process = nullptr;
        HANDLE wait = nullptr;
        std::function<void(int)> onExit;
    };
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                 static_cast<DWORD>(pid));
    if (process == nullptr) return;
    auto* watch = new Watch{process, nullptr, std::move(onExit)};  // NOLINT: freed on the exit
    const auto ended = [](void* data, BOOLEAN) {
        auto* w = static_cast<Watch*>(data);
        DWORD code = 0;
        GetExitCodeProcess(w->process, &code);
        // On the GUI thread, where the wait is unregistered and the watch freed.
        Post([w, code] {
            UnregisterWaitEx(w->wait, INVALID_HANDLE_VALUE);
            CloseHandle(w->process);
            w->onExit(static_cast<int>(code));
            delete w;  // NOLINT(cppcoreguidelines-owning-memory)
        });
    };
    if (!RegisterWaitForSingleObject(&watch->wait, process, ended, watch, INFINITE,
                                     WT_EXECUTEONLYONCE)) {
        CloseHandle(process);
        delete watch;  // NOLINT(cppcoreguidelines-owning-memory)
    }
}

ModalLoop::ModalLoop() : m_loop(std::make_unique<Loop>()) {}

ModalLoop::~ModalLoop() = default;

bool ModalLoop::Run() {
    LoopState& s = State();
    if (s.quitCode) return false;
    win32::LoopWindow();  // posted tasks wait for it
    m_ended = false;
    m_loop->quitting = false;
    m_running = true;
    s.running.push_back(&m_loop->quitting);
    MSG message{};
    while (!m_loop->quitting && GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // WM_QUIT from elsewhere (a component's own PostQuitMessage) is a quit request too.
    if (message.message == WM_QUIT && !s.quitCode) s.quitCode = static_cast<int>(message.wParam);
    s.running.erase(std::find(s.running.begin(), s.running.end(), &m_loop->quitting));
    m_running = false;
    return m_ended && !s.quitCode;
}

bool ModalLoop::EnclosingRunEnding() const {
    const LoopState& s = State();
    if (s.quitCode) return true;
    for (const bool* quitting : s.running) {
        if (quitting == &m_loop->quitting) break;
        if (*quitting) return true;
    }
    return false;
}

void ModalLoop::Quit() {
    m_ended = true;
    if (m_running) {
        m_loop->quitting = true;
        Wake();
    }
}

}  // namespace platform
