#include "platform/win32/LoopWindow.h"

#include <deque>
#include <map>
#include <mutex>
#include <utility>

namespace platform::win32 {
namespace {

constexpr UINT kRunTasks = WM_APP + 1;

struct Tasks {
    std::mutex mutex;
    std::deque<std::function<void()>> queue;
    HWND window = nullptr;  // once it exists; read by posting threads under the mutex
};

Tasks& TaskState() {
    static Tasks tasks;
    return tasks;
}

// GUI thread only.
std::map<UINT_PTR, std::function<void()>>& Timers() {
    static std::map<UINT_PTR, std::function<void()>> timers;
    return timers;
}

void RunTasks() {
    Tasks& tasks = TaskState();
    std::deque<std::function<void()>> now;
    {
        std::lock_guard lock(tasks.mutex);
        now.swap(tasks.queue);
    }
    for (auto& task : now) task();
}

LRESULT CALLBACK OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRunTasks) {
        RunTasks();
        return 0;
    }
    if (message == WM_TIMER) {
        const auto found = Timers().find(wParam);
        if (found == Timers().end()) return 0;
        // A copy: the tick may remove its own timer, and with it the stored one.
        const std::function<void()> tick = found->second;
        tick();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

HWND LoopWindow() {
    static const HWND window = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = OnMessage;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"VarnoskLoop";
        RegisterClassExW(&windowClass);
        const HWND created = CreateWindowExW(0, L"VarnoskLoop", L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                             nullptr, windowClass.hInstance, nullptr);
        Tasks& tasks = TaskState();
        std::lock_guard lock(tasks.mutex);
        tasks.window = created;
        // What was posted before the window existed.
        if (!tasks.queue.empty()) PostMessageW(created, kRunTasks, 0, 0);
        return created;
    }();
    return window;
}

void QueueTask(std::function<void()> task) {
    Tasks& tasks = TaskState();
    std::lock_guard lock(tasks.mutex);
    const bool wake = tasks.queue.empty();
    tasks.queue.push_back(std::move(task));
    if (wake && tasks.window != nullptr) PostMessageW(tasks.window, kRunTasks, 0, 0);
}

UINT_PTR AddTimer(UINT interval, std::function<void()> tick) {
    static UINT_PTR next = 0;
    const UINT_PTR id = ++next;
    if (SetTimer(LoopWindow(), id, interval, nullptr) == 0) return 0;
    Timers().emplace(id, std::move(tick));
    return id;
}

void RemoveTimer(UINT_PTR id) {
    if (Timers().erase(id) != 0) KillTimer(LoopWindow(), id);
}

bool HasTimer(UINT_PTR id) {
    return Timers().count(id) != 0;
}

}  // namespace platform::win32
