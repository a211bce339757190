#include "platform/Startup.h"

#include <gtk/gtk.h>

#include <cstdlib>

namespace platform {

bool StartGui(int* argc, char*** argv, std::string* error) {
    // The skin and every position are in physical pixels; the window system's own
    // scaling would blur the artwork and misplace the browser.
    setenv("GDK_BACKEND", "x11", 1);
    setenv("GDK_SCALE", "1", 1);
    setenv("GDK_DPI_SCALE", "1", 1);
    // The windows' class (WM_CLASS "varnosk", "Varnosk"), which the desktop entry's
    // StartupWMClass names, whatever the binary is called.
    g_set_prgname("varnosk");
    if (!gtk_init_check(argc, argv)) {
        const char* display = std::getenv("DISPLAY");
        *error = display != nullptr && *display != '\0'
                     ? std::string("cannot open the X display \"") + display + "\""
                     : std::string("no X display: DISPLAY is not set");
        return false;
    }
    return true;
}

}  // namespace platform
