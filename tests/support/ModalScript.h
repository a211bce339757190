#pragma once
// Drives a modal run from inside it: steps played from the main loop that the run
// iterates, each waiting until its condition holds and then acting (typically with
// XTest input). A test starts the script, calls DoModal and checks the result after.

#include <glib.h>

#include <chrono>
#include <deque>
#include <functional>

namespace testsupport {

class ModalScript {
public:
    ModalScript() = default;
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // Appends a step; an action may append further steps.
    ModalScript& Then(std::function<bool()> until, std::function<void()> act);
    // Starts playing every few milliseconds. When the script still exists after timeout
    // (the run it drives has not ended), drops what is left and calls onTimeout, which
    // should end the run.
    void Start(std::function<void()> onTimeout, std::chrono::milliseconds timeout);
    bool Done() const { return m_steps.empty(); }
    bool TimedOut() const { return m_timedOut; }

private:
    struct Step {
        std::function<bool()> until;
        std::function<void()> act;
    };
    static gboolean OnTick(gpointer self);
    static gboolean OnDeadline(gpointer self);

    std::deque<Step> m_steps;
    std::function<void()> m_onTimeout;
    guint m_source = 0;
    guint m_deadline = 0;
    bool m_timedOut = false;
};

}  // namespace testsupport
