#include "platform/Timer.h"

#include <glib.h>

namespace platform {

struct Timer::Source {
    std::function<bool()> tick;
    guint id = 0;
};

namespace {

gboolean OnTick(gpointer data) {
    auto* source = static_cast<Timer::Source*>(data);
    // A copy: the tick may end its own timer, and with it the source.
    const std::function<bool()> tick = source->tick;
    if (tick()) return G_SOURCE_CONTINUE;
    // Only a timer still alive gets here with a tick that stopped: it forgets the id.
    source->id = 0;
    return G_SOURCE_REMOVE;
}

}  // namespace

Timer::Timer(std::chrono::milliseconds interval, std::function<bool()> tick)
    : m_source(std::make_unique<Source>()) {
    m_source->tick = std::move(tick);
    m_source->id = g_timeout_add(static_cast<guint>(interval.count()), OnTick, m_source.get());
}

Timer::~Timer() {
    if (m_source->id != 0) g_source_remove(m_source->id);
}

}  // namespace platform
