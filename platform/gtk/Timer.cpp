#include "platform/Timer.h"

#include <glib.h>

namespace platform {

struct Timer::Source {
    std::function<void()> tick;
    guint id = 0;
};

namespace {

gboolean OnTick(gpointer data) {
    // A copy: the tick may end its own timer.
    const std::function<void()> tick = static_cast<Timer::Source*>(data)->tick;
    tick();
    return G_SOURCE_CONTINUE;
}

}  // namespace

Timer::Timer(std::chrono::milliseconds period, std::function<void()> tick)
    : m_source(std::make_unique<Source>()) {
    m_source->tick = std::move(tick);
    m_source->id = g_timeout_add(static_cast<guint>(period.count()), OnTick, m_source.get());
}

Timer::~Timer() {
    g_source_remove(m_source->id);
}

}  // namespace platform
