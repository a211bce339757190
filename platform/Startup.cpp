/*
 * Brings up GTK in a fixed order: environment and choices first, then the toolkit, then the input
 * method's second step.
 */
#include "platform/Startup.h"

#include <gtk/gtk.h>

#include <cstdlib>

#include "platform/InputMethod.h"
#include "platform/Scale.h"

namespace platform {

bool StartGui(int* argc, char*** argv, std::string* error) {
    // Text sizes follow the desktop's integer scale only, as the artwork does.
    setenv("GDK_BACKEND", "x11", 1);
    // Set before gtk_init_check, because GDK reads its variables while it initialises.
    setenv("GDK_DPI_SCALE", "1", 1);
    ChooseDesktopScaleBeforeGui();
    ChooseInputMethodBeforeGui();
    // Unlike gtk_init, this returns on failure, so the caller gets a message.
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
