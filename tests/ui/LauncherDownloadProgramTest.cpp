// The launcher download in the real program, from a local server that sends the body
// slowly: the windows keep answering, the download can be cancelled or broken off and
// retried, the program can be closed meanwhile, and a second login is refused.

// gtest first: the X headers define None.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/Files.h"
#include "support/HttpServer.h"
#include "support/LauncherWindows.h"
#include "support/LoggingProxy.h"
#include "support/PageReports.h"
#include "support/PortalPaths.h"
#include "support/ProgramRun.h"
#include "support/XSession.h"
#include "ui/LoginActiveDlg.h"

namespace {

namespace fs = std::filesystem;
using namespace testsupport;

constexpr const char* kCallback = "/plumo/codeCallback.htm";
constexpr const char* kTicket =
    R"({"uid":"u42","token":"T0k3n","server_id":"7","other":"x","sign":"S1gn"})";
constexpr const char* kProgressTitle = "下载游戏启动器";

// A page whose script can report to "/report" on the server that served it.
std::string Page(const std::string& body, const std::string& script) {
    return "<!doctype html><body style='margin:0;background:#1e90ff'>" + body + "<script>\n" +
           kReportFunction + script + "\n</script></body>";
}

std::string LoginPage() {
    return Page("", std::string("window.external.AppLogin('") + kTicket +
                        "');\nreport('AppLogin returned');");
}

class LauncherDownloadProgram : public testing::Test {
protected:
    void SetUp() override {
        // The recording stand-in, padded after its end so that the download takes a while.
        m_run.PlaceRecordingLauncher();
        m_launcher = ReadFile(m_run.Dir() / "sorvan_vkr_launch.exe") + "exit 0\n";
        for (int i = 0; i < 6000; ++i) m_launcher += "# padding padding padding padding padding\n";
        fs::remove(m_run.Dir() / "sorvan_vkr_launch.exe");
        m_run.UseServer(m_server.HostPort());
        m_run.SetEnv("VARNOSK_LAUNCHER_SHA256", Sha256Hex(m_launcher));
        m_x.MoveTo(0, 0);
    }

    // About four seconds for the whole body.
    void ServeLauncherSlowly() { m_server.ServeSlow(kLauncherObject, m_launcher, 8192, 120ms); }

    void Start() {
        m_run.Start();
        const auto windows = WaitForLauncherWindows(m_x, m_run.Pid());
        ASSERT_TRUE(windows.has_value()) << m_run.Output();
        m_main = windows->main;
        m_dialog = windows->dialog;
    }

    // The progress window, once it shows (its title starts with the heading); 0 if not.
    ::Window WaitForProgressWindow(std::chrono::milliseconds timeout = 20s) {
        ::Window found = 0;
        WaitUntil([&] { return (found = ProgressWindow()) != 0; }, timeout);
        return found;
    }
    ::Window ProgressWindow() {
        for (::Window w : m_x.FindWindowsOfPid(m_run.Pid()))
            if (m_x.Title(w).rfind(kProgressTitle, 0) == 0) return w;
        return 0;
    }

    bool DownloadStarted(std::chrono::milliseconds timeout = 20s) {
        return WaitUntil([&] { return m_server.RequestCount(kLauncherObject) > 0; }, timeout);
    }

    // Whether the program directory holds no launcher, whole or in part.
    bool NoLauncherFile() const {
        for (const auto& e : fs::directory_iterator(m_run.Dir()))
            if (e.path().filename().string().find("sorvan_vkr_launch") != std::string::npos)
                return false;
        return true;
    }

    std::vector<std::string> Reports() const { return PageReports(m_server); }

    HttpServer m_server;
    ProgramRun m_run{VARNOSK_BINARY};
    XSession m_x;
    std::string m_launcher;
    ::Window m_main = 0, m_dialog = 0;
    std::uint32_t m_frameColour = 0;
};

TEST_F(LauncherDownloadProgram, WindowsAnswerDuringASlowDownloadThatThenStartsTheLauncher) {
    m_server.Serve(kPortalPage, LoginPage(), "text/html; charset=utf-8");
    ServeLauncherSlowly();
    Start();
    const ::Window progress = WaitForProgressWindow();
    ASSERT_NE(progress, 0u) << m_run.Output();

    // Centred over the main window, above it, and no taskbar entry of its own.
    const ScreenRect start = m_x.Geometry(m_main);
    const ScreenRect box = m_x.Geometry(progress);
    EXPECT_EQ(box.width, 320);
    EXPECT_EQ(box.height, 138);
    EXPECT_NEAR(box.x + box.width / 2, start.x + start.width / 2, 1);
    EXPECT_NEAR(box.y + box.height / 2, start.y + start.height / 2, 1);
    EXPECT_TRUE(m_x.HasState(progress, "_NET_WM_STATE_SKIP_TASKBAR"));

    // Its figures move: the title carries the percent and the byte counts.
    std::vector<std::string> titles;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::string t = m_x.Title(progress);
            if (t.find('%') != std::string::npos && (titles.empty() || titles.back() != t))
                titles.push_back(t);
            return titles.size() >= 3;
        },
        10s))
        << (titles.empty() ? m_x.Title(progress) : titles.back());
    EXPECT_NE(titles.back().find("KB / "), std::string::npos) << titles.back();

    // A drag on the artwork moves both skinned windows while the body still arrives, and
    // the progress window goes along.
    EXPECT_TRUE(m_x.DragUntil(start.x + 120, start.y + 360, start.x + 200, start.y + 400, [&] {
        return m_x.Geometry(m_main).x == start.x + 80;
    })) << "the main window did not answer during the download";
    EXPECT_TRUE(WaitUntil(
        [&] {
            const ScreenRect now = m_x.Geometry(m_main);
            return now.x == start.x + 80 && now.y == start.y + 40 && m_x.Geometry(m_dialog) == now;
        },
        5s))
        << "the main window did not answer during the download";
    EXPECT_TRUE(WaitUntil(
        [&] {
            const ScreenRect now = m_x.Geometry(progress);
            return now.x == box.x + 80 && now.y == box.y + 40;
        },
        5s));
    EXPECT_TRUE(m_run.Running());

    ASSERT_EQ(m_run.WaitForExit(60s), 16) << m_run.Output();
    EXPECT_EQ(m_run.LauncherCalls(),
              (std::vector<std::vector<std::string>>{{",id^u42,auth_key^T0k3n&7&x&S1gn"}}));
    EXPECT_EQ(ReadFile(m_run.Dir() / "sorvan_vkr_launch.exe"), m_launcher);
    EXPECT_EQ(m_server.RequestCount(kLauncherObject), 1);
}

// Cancel, by the button or by Escape: the download stops, nothing is left, and the login
// call returns to the portal page, where the program goes on.
class LauncherDownloadCancel : public LauncherDownloadProgram,
                               public testing::WithParamInterface<bool> {};

TEST_P(LauncherDownloadCancel, LeavesNoFileAndTheProgramOnThePortal) {
    m_server.Serve(kPortalPage, LoginPage(), "text/html; charset=utf-8");
    ServeLauncherSlowly();
    Start();
    const ::Window progress = WaitForProgressWindow();
    ASSERT_NE(progress, 0u) << m_run.Output();
    ASSERT_TRUE(WaitUntil([&] { return m_x.Title(progress).find('%') != std::string::npos; }));

    if (GetParam()) {
        m_x.Key("Escape");
    } else {
        const ScreenRect box = m_x.Geometry(progress);
        m_x.Click(box.x + 160, box.y + 117);
    }
    EXPECT_TRUE(WaitUntil([&] { return ProgressWindow() == 0; }, 5s));
    EXPECT_TRUE(WaitUntil([&] {
        return Reports() == std::vector<std::string>{"AppLogin returned"};
    })) << "the login call did not return to the page";
    EXPECT_TRUE(m_run.Running());
    EXPECT_TRUE(NoLauncherFile());
    EXPECT_TRUE(m_run.LauncherCalls().empty());
    EXPECT_EQ(m_x.FindWindowsOfPid(m_run.Pid()).size(), 2u) << "no box about the cancel";
}

INSTANTIATE_TEST_SUITE_P(ByButtonOrEscape, LauncherDownloadCancel, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Escape" : "Button"; });

TEST_F(LauncherDownloadProgram, TheCloseButtonDuringADownloadAsksAndOkEndsTheProgramWithNoFile) {
    m_server.Serve(kPortalPage, LoginPage(), "text/html; charset=utf-8");
    ServeLauncherSlowly();
    Start();
    const ::Window progress = WaitForProgressWindow();
    ASSERT_NE(progress, 0u) << m_run.Output();

    const ScreenRect r = m_x.Geometry(m_dialog);
    const platform::Rect& close = CLoginActiveDlg::kCloseRect;
    m_x.Click(r.x + close.left + close.Width() / 2, r.y + close.top + close.Height() / 2);
    ::Window confirm = 0;
    ASSERT_TRUE(WaitUntil([&] {
        for (::Window w : m_x.FindWindowsOfPid(m_run.Pid()))
            if (w != m_main && w != m_dialog && w != progress) confirm = w;
        return confirm != 0;
    }));
    // The question comes to lie over the progress window.
    EXPECT_TRUE(WaitUntil([&] {
        const auto stack = m_x.CardinalProperty(m_x.root(), "_NET_CLIENT_LIST_STACKING");
        const auto at = [&](::Window w) { return std::find(stack.begin(), stack.end(), w); };
        return at(confirm) != stack.end() && at(progress) < at(confirm);
    }));
    const ScreenRect c = m_x.Geometry(confirm);
    m_x.Wait(300ms);
    m_x.Click(c.x + 70, c.y + 85);
    EXPECT_EQ(m_run.WaitForExit(10s), 16) << m_run.Output();
    EXPECT_TRUE(NoLauncherFile());
    EXPECT_TRUE(m_run.LauncherCalls().empty());
}

// Whichever of the program's windows the player clicks, the progress window stays above
// them, and the browser dialog above the main window.
TEST_F(LauncherDownloadProgram, ProgressWindowStaysAboveWhicheverWindowIsClicked) {
    m_server.Serve(kPortalPage,
                   Page("", std::string("setTimeout(() => window.external.AppLogin('") + kTicket +
                                "'), 1000);"),
                   "text/html; charset=utf-8");
    ServeLauncherSlowly();
    Start();
    const ::Window progress = WaitForProgressWindow();
    ASSERT_NE(progress, 0u) << m_run.Output();
    const ScreenRect r = m_x.Geometry(m_main);
    const ScreenRect box = m_x.Geometry(progress);
    // The progress window's gold frame, and the page.
    auto frameShows = [&] { return m_x.PixelAt(box.x + 3, box.y + 69) == m_frameColour; };
    auto pageShows = [&] { return m_x.PixelAt(r.x + 600, r.y + 560) == 0x1E90FF; };
    m_x.Wait(300ms);
    m_frameColour = m_x.PixelAt(box.x + 3, box.y + 69);
    ASSERT_TRUE(pageShows());

    // The page twice (its dialog is raised, then is the active one), then the artwork.
    const std::pair<int, int> clicks[] = {{600, 560}, {700, 600}, {120, 360}};
    for (const auto& [cx, cy] : clicks) {
        SCOPED_TRACE(std::to_string(cx) + "," + std::to_string(cy));
        m_x.Click(r.x + cx, r.y + cy);
        m_x.Wait(600ms);
        EXPECT_TRUE(frameShows());
        // The artwork's click brings the main window up, over the browser dialog as well
        // (the window manager's doing, not the download's): the page is not looked at.
        if (cx != 120) {
            EXPECT_TRUE(pageShows());
        }
    }
    EXPECT_TRUE(m_run.Running());
}

// Only upper-case HTTP_PROXY names a proxy: the page and the download both go through it.
// The portal's name resolves nowhere, so only requests through the proxy are answered.
TEST_F(LauncherDownloadProgram, PageAndDownloadGoThroughTheProxyThatOnlyHttpProxyNames) {
    LoggingProxy proxy(m_server.Port());
    m_run.UseServer("portal.varnosk.test");
    for (const char* other : {"http_proxy", "https_proxy", "all_proxy", "no_proxy", "NO_PROXY"})
        m_run.SetEnv(other, std::nullopt);
    m_run.SetEnv("HTTP_PROXY", proxy.Url());
    m_server.Serve(kPortalPage, LoginPage(), "text/html; charset=utf-8");
    m_server.Serve(kLauncherObject, m_launcher);
    m_run.Start();

    ASSERT_EQ(m_run.WaitForExit(60s), 16) << m_run.Output();
    EXPECT_EQ(ReadFile(m_run.Dir() / "sorvan_vkr_launch.exe"), m_launcher);
    EXPECT_EQ(m_run.LauncherCalls().size(), 1u);
    const std::vector<std::string> lines = proxy.RequestLines();
    for (const std::string& wanted :
         {std::string("GET http://portal.varnosk.test") + kPortalPageAddress + " HTTP/1.1",
          std::string("GET http://portal.varnosk.test") + kLauncherObject + " HTTP/1.1"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), wanted), lines.end()) << wanted;
}

TEST_F(LauncherDownloadProgram, ALauncherAlreadyPresentStartsWithoutAProgressWindow) {
    m_run.PlaceRecordingLauncher();
    m_server.Serve(kPortalPage, LoginPage(), "text/html; charset=utf-8");
    ServeLauncherSlowly();
    m_run.Start();
    bool seen = false;
    WaitUntil(
        [&] {
            seen = seen || ProgressWindow() != 0;
            return !m_run.Running();
        },
        30s);
    EXPECT_EQ(m_run.WaitForExit(1s), 16) << m_run.Output();
    EXPECT_FALSE(seen);
    EXPECT_EQ(m_server.RequestCount(kLauncherObject), 0);
    EXPECT_EQ(m_run.LauncherCalls().size(), 1u);
}

TEST_F(LauncherDownloadProgram, ClosingTheMainWindowDuringADownloadEndsTheProgramAndLeavesNoFile) {
    m_server.Serve(kPortalPage, LoginPage(), "text/html; charset=utf-8");
    ServeLauncherSlowly();
    Start();
    ASSERT_TRUE(DownloadStarted()) << m_run.Output();
    std::this_thread::sleep_for(500ms);

    m_x.RequestClose(m_main);
    EXPECT_EQ(m_run.WaitForExit(5s), std::optional<int>(0)) << m_run.Output();
    EXPECT_TRUE(NoLauncherFile());
    EXPECT_TRUE(m_run.LauncherCalls().empty());
}

TEST_F(LauncherDownloadProgram, ATerminationSignalDuringADownloadEndsTheProgramAndLeavesNoFile) {
    m_server.Serve(kPortalPage, LoginPage(), "text/html; charset=utf-8");
    ServeLauncherSlowly();
    Start();
    ASSERT_TRUE(DownloadStarted()) << m_run.Output();
    // The temporary file exists once the body arrives.
    ASSERT_TRUE(WaitUntil([&] { return !NoLauncherFile(); }, 10s)) << m_run.Output();

    kill(m_run.Pid(), SIGTERM);
    EXPECT_EQ(m_run.WaitForExit(5s), std::optional<int>(0)) << m_run.Output();
    EXPECT_TRUE(NoLauncherFile());
    EXPECT_TRUE(m_run.LauncherCalls().empty());
}

TEST_F(LauncherDownloadProgram, ABodyThatBreaksOffOnceIsResumedAndStoredWhole) {
    m_server.Serve(kPortalPage, LoginPage(), "text/html; charset=utf-8");
    m_server.ServeTruncated(kLauncherObject, m_launcher.substr(0, 100000), m_launcher.size());
    Start();
    ASSERT_TRUE(DownloadStarted()) << m_run.Output();
    // The server is mended before the retry's pause is over, which the window announces.
    m_server.Serve(kLauncherObject, m_launcher);
    EXPECT_TRUE(WaitUntil([&] {
        const ::Window w = ProgressWindow();
        return w != 0 && m_x.Title(w) == std::string(kProgressTitle) + " (等待重试 1/3)";
    }));

    ASSERT_EQ(m_run.WaitForExit(60s), 16) << m_run.Output();
    // The retry asked only for the rest.
    std::vector<std::string> ranges;
    for (const HttpRequest& r : m_server.Requests())
        if (r.path == kLauncherObject) ranges.push_back(r.Header("Range"));
    EXPECT_EQ(ranges, (std::vector<std::string>{"", "bytes=100000-"}));
    EXPECT_EQ(ReadFile(m_run.Dir() / "sorvan_vkr_launch.exe"), m_launcher);
    EXPECT_EQ(m_run.LauncherCalls().size(), 1u);
}

// Killed during the download (SIGKILL: no chance to clean up), the program leaves its
// temporary file; the next start takes it over, asks only for the rest and stores the
// launcher whole, in one file.
TEST_F(LauncherDownloadProgram, ADownloadKilledWithSigkillIsResumedByTheNextStart) {
    m_server.Serve(kPortalPage, LoginPage(), "text/html; charset=utf-8");
    ServeLauncherSlowly();
    Start();
    ASSERT_TRUE(DownloadStarted()) << m_run.Output();
    const auto temporary = [&]() -> fs::path {
        for (const auto& e : fs::directory_iterator(m_run.Dir()))
            if (e.path().filename().string().rfind(".sorvan_vkr_launch.exe.", 0) == 0)
                return e.path();
        return {};
    };
    ASSERT_TRUE(WaitUntil([&] {
        const fs::path t = temporary();
        return !t.empty() && fs::file_size(t) >= 3 * 8192;
    })) << m_run.Output();
    kill(m_run.Pid(), SIGKILL);
    ASSERT_EQ(m_run.WaitForExit(5s), std::optional<int>(128 + SIGKILL));
    const fs::path left = temporary();
    ASSERT_FALSE(left.empty());
    const std::uintmax_t kept = fs::file_size(left);
    ASSERT_LT(kept, m_launcher.size());

    m_server.Serve(kLauncherObject, m_launcher);
    Start();
    ASSERT_EQ(m_run.WaitForExit(60s), 16) << m_run.Output();
    std::vector<std::string> ranges;
    for (const HttpRequest& r : m_server.Requests())
        if (r.path == kLauncherObject) ranges.push_back(r.Header("Range"));
    EXPECT_EQ(ranges, (std::vector<std::string>{"", "bytes=" + std::to_string(kept) + "-"}));
    EXPECT_EQ(ReadFile(m_run.Dir() / "sorvan_vkr_launch.exe"), m_launcher);
    EXPECT_TRUE(temporary().empty()) << "one file: the leftover became the launcher";
    EXPECT_EQ(m_run.LauncherCalls().size(), 1u);
}

TEST_F(LauncherDownloadProgram, ASecondLoginDuringTheFirstStartsNothingExtra) {
    // The portal ends the login with the code callback; the callback page then tries two
    // more logins while the launcher downloads: a callback in a frame and an AppLogin.
    const std::string callback = "http://" + m_server.HostPort() + kCallback;
    m_server.Serve(
        kPortalPage,
        Page("", "setTimeout(() => { location.href = '" + callback + "?code=first,k1'; }, 300);"),
        "text/html; charset=utf-8");
    m_server.Handle(kCallback, [=](const HttpRequest& r) {
        if (r.query.rfind("code=frame", 0) == 0)
            return HttpResponse{200, "text/html; charset=utf-8", "<html>frame</html>"};
        return HttpResponse{200, "text/html; charset=utf-8",
                            Page("<iframe src='" + callback + "?code=frame,k2'></iframe>",
                                 std::string("setTimeout(() => { window.external.AppLogin('") +
                                     kTicket + "'); report('second AppLogin returned'); }, 800);")};
    });
    ServeLauncherSlowly();
    Start();

    ASSERT_EQ(m_run.WaitForExit(60s), 16) << m_run.Output();
    EXPECT_EQ(
        m_run.LauncherCalls(),
        (std::vector<std::vector<std::string>>{{",id^" + callback + "?code=first,auth_key^k1"}}));
    EXPECT_EQ(m_server.RequestCount(kLauncherObject), 1);
    EXPECT_EQ(Reports(), std::vector<std::string>{"second AppLogin returned"});
    EXPECT_FALSE(fs::exists(m_run.Log("log.txt"))) << "the refused ticket is not logged";
    const std::string output = m_run.Output();
    EXPECT_NE(output.find("code-callback login ignored"), std::string::npos) << output;
    EXPECT_NE(output.find("AppLogin login ignored"), std::string::npos) << output;
}

}  // namespace
