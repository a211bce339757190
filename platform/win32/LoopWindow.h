#pragma once
// The GUI thread's message-only window: posted tasks and timer ticks arrive there as
// messages, so they run inside whatever message loop the thread is in (ours, a dialog's
// or a message box's).

#include <windows.h>

#include <functional>

namespace platform::win32 {

// Created on the first call, which must come from the GUI thread.
HWND LoopWindow();

// Queues task; it runs on the GUI thread once its window exists and a loop runs. Any thread.
void QueueTask(std::function<void()> task);

// Timers of the loop window: tick runs on each WM_TIMER of id until the timer is removed.
UINT_PTR AddTimer(UINT interval, std::function<void()> tick);
void RemoveTimer(UINT_PTR id);
bool HasTimer(UINT_PTR id);

}  // namespace platform::win32
