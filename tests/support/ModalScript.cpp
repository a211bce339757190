/*
 * Plays queued steps from a 10 ms GLib timeout, at most one step per tick, beside a one-shot
 * deadline timeout. Both callbacks hold a bare pointer to the script, so the destructor removes
 * whichever source is still pending; an id of 0 means there is none.
 */
#include "support/ModalScript.h"

namespace testsupport {

ModalScript::~ModalScript() {
    if (m_source != 0) g_source_remove(m_source);
    if (m_deadline != 0) g_source_remove(m_deadline);
}

ModalScript& ModalScript::Then(std::function<bool()> until, std::function<void()> act) {
    m_steps.push_back(Step{std::move(until), std::move(act)});
    // The tick source removes itself when the queue runs empty, so a step added later restarts it.
    // Before Start there is no deadline and steps only queue up.
    if (m_deadline != 0 && m_source == 0) m_source = g_timeout_add(10, OnTick, this);
    return *this;
}

void ModalScript::Start(std::function<void()> onTimeout, std::chrono::milliseconds timeout) {
    m_onTimeout = std::move(onTimeout);
    m_timedOut = false;
    if (m_deadline != 0) g_source_remove(m_deadline);
    m_deadline = g_timeout_add(static_cast<guint>(timeout.count()), OnDeadline, this);
    if (m_source == 0) m_source = g_timeout_add(10, OnTick, this);
}

gboolean ModalScript::OnTick(gpointer self) {
    auto* s = static_cast<ModalScript*>(self);
    if (!s->m_steps.empty() && s->m_steps.front().until()) {
        const Step step = std::move(s->m_steps.front());
        s->m_steps.pop_front();
        if (step.act) step.act();
    }
    // Steps that act appended are seen here and keep this source going; m_source was still set, so
    // Then added no second one.
    if (!s->m_steps.empty()) return G_SOURCE_CONTINUE;
    s->m_source = 0;
    return G_SOURCE_REMOVE;
}

gboolean ModalScript::OnDeadline(gpointer self) {
    auto* s = static_cast<ModalScript*>(self);
    // Returning G_SOURCE_REMOVE destroys this source, so its id is cleared to keep the destructor
    // from removing it again.
    s->m_deadline = 0;
    s->m_timedOut = true;
    s->m_steps.clear();
    if (s->m_onTimeout) s->m_onTimeout();
    return G_SOURCE_REMOVE;
}

}  // namespace testsupport
