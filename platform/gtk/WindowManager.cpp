#include "platform/gtk/WindowManager.h"

#include <gdk/gdkx.h>

#include <cstring>
#include <string_view>

namespace platform::gtk {
namespace {

std::string_view WindowManagerName() {
    GdkScreen* screen = gdk_screen_get_default();
    if (screen == nullptr || !GDK_IS_X11_SCREEN(screen)) return {};
    return gdk_x11_screen_get_window_manager_name(screen);
}

}  // namespace

bool WindowManagerKeepsPopupsAtOwner() {
    const std::string_view name = WindowManagerName();
    return name != "wlroots wm" && name != "Weston WM";
}

bool WindowManagerHonoursPlacement() {
    return WindowManagerName() != "Weston WM";
}

}  // namespace platform::gtk
