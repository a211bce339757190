// The launcher download in the real program, from a local server that sends the body
// slowly: the windows keep answering, the download can be cancelled or broken off and
// retried, the program can be closed meanwhile, and a second login is refused.

// gtest first: the X headers define None.
#include <gtest/gtest.h>

#include <glib.h>

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Sha256.h"
#include "support/HttpServer.h"
#include "support/ProgramRun.h"
#include "support/XSession.h"

namespace {

namespace fs = std::filesystem;
using namespace testsupport;

constexpr const char* kPortal = "/url/weiduan.php";
constexpr const char* kObject = "/halvexdir/vkr_web/sorvan_vkr_launch_1.exe";
constexpr const char* kCallback = "/plumo/codeCallback.htm";
constexpr const char* kTicket =
    R"({"uid":"u42","token":"T0k3n","server_id":"7","other":"x","sign":"S1gn"})";
constexpr const char* kProgressTitle = "下载游戏启动器";

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string Sha256(const std::string& data) {
    platform::Sha256 sha;
    sha.Update(data.data(), data.size());
    return sha.HexDigest();
}

// A page whose script can report to "/report" on the server that served it.
std::string Page(const std::string& body, const std::string& script) {
    return "<!doctype html><body style='margin:0;background:#1e90ff'>" + body +
           "<script>\n"
           "function report(text) {\n"
           "  const xhr = new XMLHttpRequest();\n"
           "  xhr.open('GET', '/report?' + encodeURIComponent(text), false);\n"
           "  xhr.send();\n"
           "}\n" +
           script + "\n</script></body>";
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
        m_launcher = Read(m_run.Dir() / "sorvan_vkr_launch.exe") + "exit 0\n";
        for (int i = 0; i < 6000; ++i) m_launcher += "# padding padding padding padding padding\n";
        fs::remove(m_run.Dir() / "sorvan_vkr_launch.exe");
        m_run.SetEnv("VARNOSK_PORTAL_HOST", m_server.HostPort());
        m_run.SetEnv("VARNOSK_CDN_HOST", m_server.HostPort());
        m_run.SetEnv("VARNOSK_TRUSTED_HOSTS", std::nullopt);
        m_run.SetEnv("VARNOSK_LAUNCHER_SHA256", Sha256(m_launcher));
        m_run.SetEnv("LANG", "C.UTF-8");
        m_run.SetEnv("WEBKIT_DISABLE_DMABUF_RENDERER", "1");
        m_x.MoveTo(0, 0);
    }

    // About four seconds for the whole body.
    void ServeLauncherSlowly() { m_server.ServeSlow(kObject, m_launcher, 8192, 120ms); }

    void Start() {
        m_run.Start();
        ASSERT_TRUE(WaitUntil(
            [&] {
                const auto windows = m_x.FindWindowsOfPid(m_run.Pid());
                for (::Window w : windows)
                    if (m_x.Title(w) == "Varnosk") m_main = w;
                // The browser dialog lies exactly over the main window.
                for (::Window w : windows)
                    if (m_main != 0 && w != m_main && m_x.Geometry(w) == m_x.Geometry(m_main))
                        m_dialog = w;
                return m_main != 0 && m_dialog != 0;
            },
            20s))
            << m_run.Output();
    }

    bool DownloadStarted(std::chrono::milliseconds timeout = 20s) {
        return WaitUntil([&] { return m_server.RequestCount(kObject) > 0; }, timeout);
    }

    // Whether the program directory holds no launcher, whole or in part.
    bool NoLauncherFile() const {
        for (const auto& e : fs::directory_iterator(m_run.Dir()))
            if (e.path().filename().string().find("sorvan_vkr_launch") != std::string::npos)
                return false;
        return true;
    }

    std::vector<std::string> Reports() const {
        std::vector<std::string> reports;
        for (const HttpRequest& r : m_server.Requests()) {
            if (r.path != "/report") continue;
            gchar* text = g_uri_unescape_string(r.query.c_str(), nullptr);
            reports.push_back(text != nullptr ? text : "");
            g_free(text);
        }
        return reports;
    }

    HttpServer m_server;
    ProgramRun m_run{VARNOSK_BINARY};
    XSession m_x;
    std::string m_launcher;
    ::Window m_main = 0, m_dialog = 0;
};

TEST_F(LauncherDownloadProgram, WindowsAnswerDuringASlowDownloadThatThenStartsTheLauncher) {
    m_server.Serve(kPortal, LoginPage(), "text/html; charset=utf-8");
    ServeLauncherSlowly();
    Start();
    ASSERT_TRUE(DownloadStarted()) << m_run.Output();

    // A drag on the artwork moves both windows while the body still arrives.
    const ScreenRect start = m_x.Geometry(m_main);
    m_x.Drag(start.x + 120, start.y + 360, start.x + 200, start.y + 400);
    EXPECT_TRUE(WaitUntil(
        [&] {
            const ScreenRect now = m_x.Geometry(m_main);
            return now.x == start.x + 80 && now.y == start.y + 40 && m_x.Geometry(m_dialog) == now;
        },
        5s))
        << "the main window did not answer during the download";
    EXPECT_TRUE(m_run.Running());

    ASSERT_EQ(m_run.WaitForExit(60s), 16) << m_run.Output();
    EXPECT_EQ(m_run.LauncherCalls(),
              (std::vector<std::vector<std::string>>{{",id^u42,auth_key^T0k3n&7&x&S1gn"}}));
    EXPECT_EQ(Read(m_run.Dir() / "sorvan_vkr_launch.exe"), m_launcher);
    EXPECT_EQ(m_server.RequestCount(kObject), 1);
}

TEST_F(LauncherDownloadProgram, ClosingTheMainWindowDuringADownloadEndsTheProgramAndLeavesNoFile) {
    m_server.Serve(kPortal, LoginPage(), "text/html; charset=utf-8");
    ServeLauncherSlowly();
    Start();
    ASSERT_TRUE(DownloadStarted()) << m_run.Output();
    std::this_thread::sleep_for(500ms);

    m_x.RequestClose(m_main);
    EXPECT_EQ(m_run.WaitForExit(5s), std::optional<int>(0)) << m_run.Output();
    EXPECT_TRUE(NoLauncherFile());
    EXPECT_TRUE(m_run.LauncherCalls().empty());
}

TEST_F(LauncherDownloadProgram, ABodyThatBreaksOffOnceIsStoredWholeAfterTheRetry) {
    m_server.Serve(kPortal, LoginPage(), "text/html; charset=utf-8");
    m_server.ServeTruncated(kObject, m_launcher.substr(0, 100000), m_launcher.size());
    Start();
    ASSERT_TRUE(DownloadStarted()) << m_run.Output();
    // The server is mended before the retry's pause is over.
    m_server.Serve(kObject, m_launcher);

    ASSERT_EQ(m_run.WaitForExit(60s), 16) << m_run.Output();
    EXPECT_EQ(m_server.RequestCount(kObject), 2);
    EXPECT_EQ(Read(m_run.Dir() / "sorvan_vkr_launch.exe"), m_launcher);
    EXPECT_EQ(m_run.LauncherCalls().size(), 1u);
}

TEST_F(LauncherDownloadProgram, ASecondLoginDuringTheFirstStartsNothingExtra) {
    // The portal ends the login with the code callback; the callback page then tries two
    // more logins while the launcher downloads: a callback in a frame and an AppLogin.
    const std::string callback = "http://" + m_server.HostPort() + kCallback;
    m_server.Serve(
        kPortal,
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
    EXPECT_EQ(m_server.RequestCount(kObject), 1);
    EXPECT_EQ(Reports(), std::vector<std::string>{"second AppLogin returned"});
    EXPECT_FALSE(fs::exists(m_run.Dir() / "log.txt")) << "the refused ticket is not logged";
    const std::string output = m_run.Output();
    EXPECT_NE(output.find("code-callback login ignored"), std::string::npos) << output;
    EXPECT_NE(output.find("AppLogin login ignored"), std::string::npos) << output;
}

}  // namespace
