#include "platform/AccessibilityBus.h"

#include <gdk/gdkx.h>

#include <cstdlib>

#include "platform/SessionBus.h"
#include "platform/gtk/XDesktop.h"

namespace platform {

bool AccessibilityBusExists() {
    const char* address = std::getenv("AT_SPI_BUS_ADDRESS");
    if ((address != nullptr && *address != '\0') || SessionBusExists()) return true;
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return false;
    // An accessibility bus launched for the display leaves its address on the root window.
    return gtk::XRootPropertyBytes(GDK_DISPLAY_XDISPLAY(display), "AT_SPI_BUS").value_or(0) > 0;
}

}  // namespace platform
