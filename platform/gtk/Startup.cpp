#include "platform/Startup.h"

#include <gtk/gtk.h>

#include <cstdlib>

#include "platform/InputMethod.h"
#include "platform/Scale.h"
#include "platform/StartEnvironment.h"

namespace platform {

Result<void> StartGui(int* argc, char*** argv) {
    // Text sizes follow the desktop's integer scale only, as the artwork does.
    OverrideEnvironment("GDK_BACKEND", "x11");
    OverrideEnvironment("GDK_DPI_SCALE", "1");
    // The launcher's own small theme from the resource bundle, in place of parsing the
    // desktop's full one for the first window.
    OverrideEnvironment("GTK_THEME", "Varnosk");
    ChooseDesktopScaleBeforeGui();
    ChooseInputMethodBeforeGui();
    // The windows' class (WM_CLASS "varnosk", "Varnosk"), which the desktop entry's
    // StartupWMClass names, whatever the binary is called.
    g_set_prgname("varnosk");
    if (!gtk_init_check(argc, argv)) {
        const char* display = std::getenv("DISPLAY");
        return Fail(0, display != nullptr && *display != '\0'
                           ? std::string("cannot open the X display \"") + display + "\""
                           : std::string("no X display: DISPLAY is not set"));
    }
    ChooseInputMethodAfterGui();
    return {};
}

}  // namespace platform
