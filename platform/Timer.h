#pragma once
// A timer of the GUI thread: tick runs every interval for as long as it returns true and
// the timer lives. Stopped by its destruction; a tick that ends its own timer returns true.

#include <chrono>
#include <functional>
#include <memory>

namespace platform {

class Timer {
public:
    Timer(std::chrono::milliseconds interval, std::function<bool()> tick);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    struct Source;  // the backend's

private:
    std::unique_ptr<Source> m_source;
};

}  // namespace platform
