/*
 * Pumps the main loop until a window's GDK window exists and is viewable, then 300 ms more so that
 * pending drawing can run.
 */
#include "support/TestWindows.h"

#include "platform/gtk/Native.h"
#include "support/XSession.h"

namespace testsupport {

bool SettleWindow(platform::Window& window) {
    const bool viewable = PumpUntil([&] {
        if (!window.IsWindow()) return false;
        GdkWindow* g =
            gtk_widget_get_window(GTK_WIDGET(platform::gtk::ToGtk(window.GetSafeHwnd())));
        return g != nullptr && gdk_window_is_viewable(g);
    });
    Pump(300ms);
    return viewable;
}

}  // namespace testsupport
