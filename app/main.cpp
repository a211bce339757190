// The program's run from its entry point: start the GUI platform, hand over to the
// application object, and end with the quit request's code (0 when the main window closed
// itself). A start on a display where a launcher already runs brings that one forward and
// ends with 0.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/LoginApp.h"
#include "app/RunLauncher.h"
#include "browser/WebSandbox.h"
#include "launch/FileLocations.h"
#include "platform/AccessibilityBus.h"
#include "platform/Diagnostics.h"
#include "platform/EglVendors.h"
#include "platform/FontCoverage.h"
#include "platform/MessageLoop.h"
#include "platform/Scale.h"
#include "platform/SessionBus.h"
#include "platform/SingleInstance.h"
#include "platform/Splash.h"
#include "platform/StartEnvironment.h"
#include "platform/Startup.h"
#include "platform/StartupTrace.h"
#include "platform/Window.h"
#include "settings/Settings.h"
#include "ui/LoginDlg.h"

namespace {

// The portal and every box are Chinese; without a font for it they show empty boxes.
void WarnWithoutChineseFont() {
    if (!platform::HasFontForLanguage("zh-cn"))
        platform::Warn(
            "varnosk: no font for Chinese text is installed, so the texts will show as "
            "empty boxes; install fonts-wqy-zenhei or fonts-noto-cjk.\n");
}

// The start, for the diagnostic log: what this program is and the settings it runs with
// (the digest is public, but only whether one is set matters here).
void LogStart() {
    std::string trusted;
    for (const std::string& host : settings::TrustedHosts())
        trusted += (trusted.empty() ? "" : ",") + host;
    platform::Diagnose("start: varnosk " VARNOSK_VERSION ", portal " + settings::PortalOrigin() +
                       ", CDN " + settings::CdnOrigin() + ", trusted " + trusted +
                       ", launcher digest " +
                       (settings::LauncherSha256().empty() ? "not set" : "set") + ", runner \"" +
                       settings::LaunchRunner() + "\", DMA-BUF renderer " +
                       (settings::WebKitDmabufRenderer() ? "on" : "off"));
}

int End(int code) {
    platform::Diagnose("end: exit code " + std::to_string(code));
    return code;
}

}  // namespace

int RunLauncher(int argc, char** argv) {
    platform::TraceMark("main");
    platform::OpenDiagnosticLog(launch::LogFilePath(platform::kDiagnosticLogName));
    LogStart();
    // A host that is not scheme, host and port would put the rest into every address made
    // from it (a '#' turns the launcher's path into a fragment): refused before anything.
    if (const std::vector<std::string> problems = settings::SettingProblems(); !problems.empty()) {
        for (const std::string& problem : problems)
            platform::Warn("varnosk: %s; the launcher does not start.\n", problem.c_str());
        return End(1);
    }
    // Both start before anything else, to run while the GUI starts: the skin's picture
    // (decoded in its own process) and bubblewrap's trial run for the web sandbox.
    platform::Splash splash(CLoginDlg::kSkinImage);
    WebSandboxProbe sandbox;
    // The libraries read these once, when they start; the environment is written here,
    // before any thread exists. Each override keeps the player's value for the game
    // launcher (platform::StartEnvironment).
    if (!settings::WebKitDmabufRenderer()) {
        platform::OverrideEnvironment("WEBKIT_DISABLE_DMABUF_RENDERER", "1");
        // Without that renderer nothing in this process draws with GL: the toolkit's probe
        // and WebKit's EGL set-up here would only load the drivers. The web process
        // still gets EGL.
        platform::UseNoGlInThisProcess();
    }
    // Without a bus GLib would try to start one, running dbus-launch through every PATH
    // entry, several times on the GUI thread and once in WebKit's network process.
    const bool bus = platform::SessionBusExists();
    if (!bus) platform::OverrideEnvironment("DBUS_SESSION_BUS_ADDRESS", platform::kNoBus);
    if (const platform::Result<void> gui = platform::StartGui(&argc, &argv); !gui) {
        platform::Warn("varnosk: %s; the launcher needs an X11 desktop.\n",
                       gui.Error().reason.c_str());
        return End(1);
    }
    platform::TraceMark("gtk-ready");
    platform::SingleInstance instance;
    const bool first = instance.Claim([](std::uint32_t time) {
        if (platform::Window* main = platform::MainWindow()) main->BringToFront(time);
    });
    if (!first) {
        platform::Diagnose("a launcher runs on this display already: brought it forward");
        return End(0);
    }
    // The skin on the screen at once, while the windows are being made.
    splash.Show();
    // The web sandbox gives each web process a proxy to the bus the environment names,
    // started and waited for before the process: for the marker of no bus, that wait
    // (about 40 ms) is worth more than what the marker saves from here on. Taken back
    // before WebKit starts any thread of its own.
    if (sandbox.Problem().empty() && !bus) platform::EndOverride("DBUS_SESSION_BUS_ADDRESS");
    // Where no accessibility bus exists, the web processes are told there is none: they
    // would try the one WebKit's sandbox proxies for them and warn on every start.
    if (!platform::AccessibilityBusExists())
        platform::OverrideEnvironment("WEBKIT_A11Y_BUS_ADDRESS", "");
    // Before any web process exists.
    EnableWebSandbox(sandbox);
    platform::TraceMark("sandbox-ready");
    platform::Diagnose(
        "display: desktop scale " + std::to_string(platform::DesktopScale()) + ", web sandbox " +
        (sandbox.Problem().empty() ? std::string("on") : "off (" + sandbox.Problem() + ")"));
    // Looking through the fonts takes a while; the windows need not wait for it.
    const std::jthread fontCheck(WarnWithoutChineseFont);
    platform::QuitOnTerminationSignals();
    theApp.InitInstance();
    return End(platform::QuitRequested().value_or(0));
}
