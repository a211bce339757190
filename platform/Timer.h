#pragma once
// A repeating timer on the GUI thread's loop (SetTimer): tick runs every period while the
// loop runs, until the timer goes.

#include <chrono>
#include <functional>
#include <memory>

namespace platform {

class Timer {
public:
    Timer(std::chrono::milliseconds period, std::function<void()> tick);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    struct Source;  // the backend's

private:
    std::unique_ptr<Source> m_source;
};

}  // namespace platform
