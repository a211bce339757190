#include "platform/AccessibilityBus.h"

#include <gdk/gdkx.h>

#include <cstdlib>

#include "platform/SessionBus.h"

namespace platform {

bool AccessibilityBusExists() {
    const char* address = std::getenv("AT_SPI_BUS_ADDRESS");
    if ((address != nullptr && *address != '\0') || SessionBusExists()) return true;
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return false;
    Display* x = GDK_DISPLAY_XDISPLAY(display);
    const Atom property = XInternAtom(x, "AT_SPI_BUS", True);
    if (property == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found =
        XGetWindowProperty(x, DefaultRootWindow(x), property, 0, 1024, False, AnyPropertyType,
                           &type, &format, &items, &after, &data) == Success &&
        type != None && items > 0;
    if (data != nullptr) XFree(data);
    return found;
}

}  // namespace platform
