#include "platform/Startup.h"

#include <gtk/gtk.h>

#include <cstdlib>

#include "platform/InputMethod.h"

namespace platform {

bool StartGui(int* argc, char*** argv, std::string* error) {
    // The skin and every position are in physical pixels; the window system's own
    // scaling would blur the artwork and misplace the browser.
    setenv("GDK_BACKEND", "x11", 1);
    setenv("GDK_SCALE", "1", 1);
    setenv("GDK_DPI_SCALE", "1", 1);
    ChooseInputMethodBeforeGui();
    if (!gtk_init_check(argc, argv)) {
        const char* display = std::getenv("DISPLAY");
        *error = display != nullptr && *display != '\0'
                     ? std::string("cannot open the X display \"") + display + "\""
                     : std::string("no X display: DISPLAY is not set");
        return false;
    }
    ChooseInputMethodAfterGui();
    return true;
}

}  // namespace platform
