// Entry point: start the GUI platform, hand over to the application object, and end
// the process with the quit request's code (0 when the main window closed itself).

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/LoginApp.h"
#include "platform/MessageLoop.h"
#include "platform/Startup.h"
#include "settings/Settings.h"

int main(int argc, char** argv) {
    // WebKit reads its renderer switch once, when it starts; the environment is written
    // here, before any thread exists.
    if (!settings::WebKitDmabufRenderer()) setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 1);
    std::string error;
    if (!platform::StartGui(&argc, &argv, &error)) {
        std::fprintf(stderr, "varnosk: %s; the launcher needs an X11 desktop.\n", error.c_str());
        return 1;
    }
    platform::QuitOnTerminationSignals();
    theApp.InitInstance();
    return platform::QuitRequested().value_or(0);
}
