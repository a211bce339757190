#include "platform/Timer.h"

#include "platform/win32/LoopWindow.h"

namespace platform {

struct Timer::Source {
    std::function<bool()> tick;
    UINT_PTR id = 0;
};

Timer::Timer(std::chrono::milliseconds interval, std::function<bool()> tick)
    : m_source(std::make_unique<Source>()) {
    m_source->tick = std::move(tick);
    Source* source = m_source.get();
    // USER_TIMER_MINIMUM (10 ms) is the shortest the system keeps.
    m_source->id = win32::AddTimer(static_cast<UINT>(interval.count()), [source] {
        const UINT_PTR id = source->id;
        // A copy: the tick may end its own timer, and with it the source.
        const std::function<bool()> tick = source->tick;
        if (tick() || !win32::HasTimer(id)) return;
        win32::RemoveTimer(id);  // a timer still alive whose tick stopped
        source->id = 0;
    });
}

Timer::~Timer() {
    if (m_source->id != 0) win32::RemoveTimer(m_source->id);
}

}  // namespace platform
