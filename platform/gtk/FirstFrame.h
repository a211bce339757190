#pragma once
// When a window's first frame has been drawn and handed to the window system: the frame
// clock's after-paint of the first frame after mapping that drew the window (or of any
// frame, when the window shows nothing), and the callbacks waiting for it.

#include <gtk/gtk.h>

#include <functional>
#include <vector>

namespace platform::gtk {

class FirstFrame {
public:
    // showsNothing: whether the window's shape leaves nothing of it (such a window is
    // never drawn).
    explicit FirstFrame(std::function<bool()> showsNothing)
        : m_showsNothing(std::move(showsNothing)) {}
    ~FirstFrame();
    FirstFrame(const FirstFrame&) = delete;
    FirstFrame& operator=(const FirstFrame&) = delete;

    bool Shown() const { return m_shown; }
    void CallAfter(std::function<void()> callback);
    // The widget was drawn, or mapped.
    void OnDrawn(GtkWidget* widget);
    void OnMapped(GtkWidget* widget);
    // The native window is gone: waiting callbacks are dropped, and a new window starts
    // over.
    void Reset();

private:
    void Watch(GtkWidget* widget);
    void StopWatching();
    void OnShown();
    static void OnAfterPaintSignal(GdkFrameClock* clock, gpointer self);

    std::function<bool()> m_showsNothing;
    bool m_shown = false;
    bool m_drawnSinceMap = false;
    GtkWidget* m_widget = nullptr;
    GdkFrameClock* m_clock = nullptr;  // watched for the first frame's end
    std::vector<std::function<void()>> m_callbacks;
};

}  // namespace platform::gtk
