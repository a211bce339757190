#pragma once
// Tells when the desktop's stacking order of top-level windows has changed, as the window
// manager publishes it (_NET_CLIENT_LIST_STACKING). The callback runs on the GUI thread
// from an idle call after the change, never inside the event handling itself, at most
// once per turn of the loop; it may restack windows, which reports a change once more.
// Without a window manager that publishes the order, it never runs.

#include <glib.h>

#include <functional>

namespace platform {

class StackingWatch {
public:
    explicit StackingWatch(std::function<void()> changed);
    ~StackingWatch();
    StackingWatch(const StackingWatch&) = delete;
    StackingWatch& operator=(const StackingWatch&) = delete;

    // Runs the callback soon, as after a change.
    void Schedule();

private:
    static gboolean OnIdle(gpointer self);

    std::function<void()> m_changed;
    guint m_idle = 0;
};

}  // namespace platform
