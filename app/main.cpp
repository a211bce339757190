// Entry point: start the GUI platform, hand over to the application object, and end
// the process with the quit request's code (0 when the main window closed itself).

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/LoginApp.h"
#include "platform/FontCoverage.h"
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
    // The portal and every box are Chinese; without a font for it they show empty boxes.
    if (!platform::HasFontForLanguage("zh-cn"))
        std::fprintf(stderr,
                     "varnosk: no font for Chinese text is installed, so the texts will show as "
                     "empty boxes; install fonts-wqy-zenhei or fonts-noto-cjk.\n");
    theApp.InitInstance();
    return platform::QuitRequested().value_or(0);
}
