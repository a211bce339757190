/*
 * Gets the window manager's name from GDK and answers for its habits by exact match; an empty or
 * unlisted name counts as obliging.
 */
#include "platform/gtk/WindowManager.h"

#include <gdk/gdkx.h>

namespace platform::gtk {

std::string_view WindowManagerName() {
    GdkScreen* screen = gdk_screen_get_default();
    if (screen == nullptr || !GDK_IS_X11_SCREEN(screen)) return {};
    const std::string_view name = gdk_x11_screen_get_window_manager_name(screen);
    // GDK answers "unknown" when it finds no name.
    return name == "unknown" ? std::string_view() : name;
}

bool WindowManagerKeepsPopupsAtOwner(std::string_view name) {
    return name != "wlroots wm" && name != "Weston WM";
}

bool WindowManagerHonoursPlacement(std::string_view name) {
    return name != "Weston WM";
}

}  // namespace platform::gtk
