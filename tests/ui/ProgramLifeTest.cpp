// The real program from start to exit: the window manager's close, and no display.

#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "support/CaseName.h"
#include "support/HttpServer.h"
#include "support/LauncherWindows.h"
#include "support/PortalPaths.h"
#include "support/ProcessTree.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"
#include "support/XSession.h"

using namespace testsupport;

namespace {

// Waits until none of the processes is alive any more.
bool AllEnded(const std::set<pid_t>& processes) {
    return WaitUntil([&] {
        for (pid_t p : processes)
            if (Alive(p)) return false;
        return true;
    });
}

// The close asks first, as the close button does; confirmed, the program ends with 16.
TEST(ProgramLife, WindowManagerCloseAsksThenEndsWith16AndLeavesNoProcessBehind) {
    HttpServer portal;
    portal.Serve(testsupport::kPortalPageAddress, "<html><body>portal</body></html>", "text/html");
    ProgramRun run(VARNOSK_BINARY);
    run.SetEnv("VARNOSK_PORTAL_HOST", portal.HostPort());
    run.Start();

    XSession x;
    const ::Window main = WaitForWindowOfPid(x, run.Pid(), "Varnosk");
    ASSERT_NE(main, 0u) << run.Output();
    ASSERT_TRUE(WaitUntil([&] { return portal.TotalRequests() > 0; })) << run.Output();
    const std::set<pid_t> helpers = Descendants(run.Pid());
    EXPECT_FALSE(helpers.empty()) << "the browser runs in helper processes";

    x.RequestClose(main);
    ASSERT_NE(WaitForCloseQuestion(x, run.Pid()), 0u) << run.Output();
    x.Key("Return");
    EXPECT_EQ(run.WaitForExit(10s), std::optional<int>(16)) << run.Output();
    EXPECT_TRUE(AllEnded(helpers)) << "a helper process outlived the program";
}

// A termination signal ends the program as the window manager's close does.
struct SignalCase : testsupport::NamedCase {
    int signal;
};

class ProgramSignal : public testing::TestWithParam<SignalCase> {};

TEST_P(ProgramSignal, EndsTheProgramLikeAClose) {
    HttpServer portal;
    portal.Serve(testsupport::kPortalPageAddress, "<html><body>portal</body></html>", "text/html");
    ProgramRun run(VARNOSK_BINARY);
    run.SetEnv("VARNOSK_PORTAL_HOST", portal.HostPort());
    run.Start();
    ASSERT_TRUE(WaitUntil([&] { return portal.TotalRequests() > 0; })) << run.Output();
    const std::set<pid_t> helpers = Descendants(run.Pid());

    kill(run.Pid(), GetParam().signal);
    EXPECT_EQ(run.WaitForExit(10s), std::optional<int>(0)) << run.Output();
    EXPECT_TRUE(AllEnded(helpers)) << "a helper process outlived the program";
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramSignal,
                         testing::Values(SignalCase{"TERM", SIGTERM}, SignalCase{"INT", SIGINT},
                                         SignalCase{"HUP", SIGHUP}),
                         testsupport::CaseName{});

// The skin shows at once from a helper process; it gives way to the main window, and
// only the browser's helpers remain.
TEST(ProgramLife, TheStartPictureGoesOnceTheMainWindowIsThere) {
    HttpServer portal;
    portal.Serve(testsupport::kPortalPageAddress, "<html><body>portal</body></html>", "text/html");
    ProgramRun run(VARNOSK_BINARY);
    run.SetEnv("VARNOSK_PORTAL_HOST", portal.HostPort());
    XSession x;
    ASSERT_TRUE(x.CompositorRunning()) << "the picture needs a compositor";
    run.Start();
    EXPECT_TRUE(WaitUntil([&] { return StartPictures(x) == 1; }, 5s)) << run.Output();
    ASSERT_TRUE(WaitUntil([&] { return !x.FindWindowsOfPid(run.Pid()).empty(); })) << run.Output();
    EXPECT_TRUE(WaitUntil([&] { return StartPictures(x) == 0; }, 3s));
    ASSERT_TRUE(WaitUntil([&] { return portal.TotalRequests() > 0; })) << run.Output();
    for (pid_t p : Descendants(run.Pid())) {
        std::ifstream comm("/proc/" + std::to_string(p) + "/comm");
        std::string name;
        std::getline(comm, name);
        // The picture's process is a copy of the program itself.
        EXPECT_NE(name, "varnosk") << "process " << p << " is left running";
    }
}

// The window class is the program's own, not the binary's file name: the desktop entry's
// StartupWMClass finds a renamed copy's windows too.
TEST(ProgramLife, ARenamedBinaryKeepsTheWindowClassVarnosk) {
    HttpServer portal;
    portal.Serve(testsupport::kPortalPageAddress, "<html><body>portal</body></html>", "text/html");
    TempDir dir;
    const std::filesystem::path renamed = dir / "renamed-launcher";
    std::filesystem::copy_file(VARNOSK_BINARY, renamed);
    ProgramRun run(renamed);
    run.SetEnv("VARNOSK_PORTAL_HOST", portal.HostPort());
    run.Start();

    XSession x;
    const std::optional<::Window> main = x.WaitForWindow("Varnosk");
    ASSERT_TRUE(main.has_value()) << run.Output();
    XClassHint hint{};
    ASSERT_NE(XGetClassHint(x.display(), *main, &hint), 0);
    EXPECT_STREQ(hint.res_name, "varnosk");
    EXPECT_STREQ(hint.res_class, "Varnosk");
    XFree(hint.res_name);
    XFree(hint.res_class);
}

TEST(ProgramLife, WithoutADisplayItSaysSoAndFails) {
    ProgramRun run(VARNOSK_BINARY);
    run.SetEnv("DISPLAY", std::nullopt);
    run.SetEnv("WAYLAND_DISPLAY", std::nullopt);
    run.Start();
    const std::optional<int> code = run.WaitForExit(10s);
    ASSERT_TRUE(code.has_value());
    EXPECT_NE(*code, 0);
    EXPECT_NE(run.Output().find("no X display"), std::string::npos) << run.Output();
}

// A host setting with more than scheme, host and port: refused at start, naming it, with
// no window and no request.
TEST(ProgramLife, AHostSettingThatIsNotSchemeHostAndPortIsRefusedAtStart) {
    ProgramRun run(VARNOSK_BINARY);
    run.SetEnv("VARNOSK_CDN_HOST", "cdn.example#x");
    run.Start();
    EXPECT_EQ(run.WaitForExit(10s), std::optional<int>(1)) << run.Output();
    EXPECT_NE(run.Output().find("VARNOSK_CDN_HOST=\"cdn.example#x\" is not [http:// or "
                                "https://]host[:port]: it holds a path, a query, a fragment"),
              std::string::npos)
        << run.Output();
    XSession x;
    EXPECT_TRUE(x.FindWindows("Varnosk", false).empty());
}

}  // namespace

// Copied alone to a system without a Chinese font, the program says why its texts will be
// empty boxes, and which packages bring a font; with one it says nothing of the kind.
TEST(ProgramLife, WithoutAChineseFontItNamesThePackagesThatBringOne) {
    for (const bool withChinese : {false, true}) {
        ProgramRun run(VARNOSK_BINARY);
        const std::filesystem::path conf = run.Dir() / "fonts.conf";
        std::ofstream(conf) << "<?xml version=\"1.0\"?><fontconfig>"
                            << "<dir>/usr/share/fonts/truetype/dejavu</dir>"
                            << (withChinese ? "<dir>/usr/share/fonts/truetype/wqy</dir>" : "")
                            << "<cachedir>" << (run.Dir() / "fc-cache").string()
                            << "</cachedir></fontconfig>";
        run.SetEnv("FONTCONFIG_FILE", conf.string());
        run.SetEnv("VARNOSK_PORTAL_HOST", "127.0.0.1:9");
        run.Start();
        XSession x;
        ASSERT_TRUE(WaitUntil([&] { return !x.FindWindowsOfPid(run.Pid()).empty(); }))
            << run.Output();
        // The fonts are looked through beside the start, so the warning may come later.
        const auto warned = [&] {
            const std::string output = run.Output();
            return output.find("no font for Chinese") != std::string::npos &&
                   output.find("fonts-wqy-zenhei") != std::string::npos &&
                   output.find("fonts-noto-cjk") != std::string::npos;
        };
        EXPECT_EQ(WaitUntil(warned, withChinese ? 1s : 5s), !withChinese) << run.Output();
    }
}
