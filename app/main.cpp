// Entry point: start the GUI platform, hand over to the application object, and end
// the process with the quit request's code (0 when the main window closed itself). A
// start on a display where a launcher already runs brings that one forward and ends
// with 0.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/LoginApp.h"
#include "browser/WebSandbox.h"
#include "platform/FontCoverage.h"
#include "platform/MessageLoop.h"
#include "platform/SingleInstance.h"
#include "platform/StartEnvironment.h"
#include "platform/Startup.h"
#include "platform/Window.h"
#include "settings/Settings.h"

int main(int argc, char** argv) {
    // WebKit reads its renderer switch once, when it starts; the environment is written
    // here, before any thread exists. Each override keeps the player's value for the
    // game launcher (platform::StartEnvironment).
    if (!settings::WebKitDmabufRenderer())
        platform::OverrideEnvironment("WEBKIT_DISABLE_DMABUF_RENDERER", "1");
    std::string error;
    if (!platform::StartGui(&argc, &argv, &error)) {
        std::fprintf(stderr, "varnosk: %s; the launcher needs an X11 desktop.\n", error.c_str());
        return 1;
    }
    platform::SingleInstance instance;
    const bool first = instance.Claim([](std::uint32_t time) {
        if (platform::Window* main = platform::MainWindow()) main->BringToFront(time);
    });
    if (!first) return 0;
    // The portal and every box are Chinese; without a font for it they show empty boxes.
    if (!platform::HasFontForLanguage("zh-cn"))
        std::fprintf(stderr,
                     "varnosk: no font for Chinese text is installed, so the texts will show as "
                     "empty boxes; install fonts-wqy-zenhei or fonts-noto-cjk.\n");
    // Before any web process exists.
    EnableWebSandbox();
    platform::QuitOnTerminationSignals();
    theApp.InitInstance();
    return platform::QuitRequested().value_or(0);
}
