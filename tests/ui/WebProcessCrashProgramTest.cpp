// The web process dies under the real program (killed, as a crash would end it): the
// portal comes back by itself a few times a minute, then the error page offers
// 重新连接; a login works afterwards, and one being handled goes on.

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "support/CaseName.h"
#include "support/Files.h"
#include "support/HttpServer.h"
#include "support/LauncherWindows.h"
#include "support/PortalPaths.h"
#include "support/ProcessTree.h"
#include "support/ProgramRun.h"
#include "support/Screenshot.h"
#include "support/XSession.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::HttpRequest;
using testsupport::HttpResponse;
using testsupport::WaitUntil;

constexpr const char* kWebProcess = "WebKitWebProcess";
// Where the error page's 重新连接 lies, from the main window's top-left corner: the
// browser area's centre column, below the middle of the 446-pixel-high page.
constexpr int kRetryX = 560 + 315;
constexpr int kRetryY = 177 + 266;

struct CrashCase : testsupport::NamedCase {
    int kills;         // web processes killed one after the other
    bool duringLogin;  // the first kill comes while a login's download runs
    int portalLoads;   // start page loads once the kills are over
    bool errorPage;    // the reloads are spent: the error page shows, 重新连接 is clicked
};

const CrashCase kCases[] = {
    {"one crash, the portal comes back, then a login", 1, false, 2, false},
    {"three crashes a minute still come back", 3, false, 4, false},
    {"a fourth crash shows the error page, 重新连接 brings the portal", 4, false, 4, true},
    {"a crash while a login downloads the launcher", 1, true, 2, false},
};

class WebProcessCrashProgram : public testing::TestWithParam<CrashCase> {
protected:
    void SetUp() override {
        m_run.PlaceRecordingLauncher();
        // Long enough that its slow download is still running when the test kills.
        std::ofstream(m_run.Dir() / "sorvan_vkr_launch.exe", std::ios::app)
            << "# " << std::string(32 * 1024, 'x') << "\n";
        const std::string launcher = testsupport::ReadFile(m_run.Dir() / "sorvan_vkr_launch.exe");
        fs::remove(m_run.Dir() / "sorvan_vkr_launch.exe");
        m_run.UseServer(m_server.HostPort());
        m_run.SetEnv("VARNOSK_LAUNCHER_SHA256", testsupport::Sha256Hex(launcher));
        // Slow enough for a kill while it runs.
        m_server.ServeSlow(testsupport::kLauncherObject, launcher, 2048, 150ms);
        m_server.Handle(testsupport::kPortalPage, [login = m_loginOnLoad](const HttpRequest&) {
            HttpResponse page;
            page.body = "<!doctype html><body style='background:#246;color:#fff'>portal";
            if (login->exchange(false))
                page.body +=
                    "<script>window.external.AppLogin('{\"uid\":\"u1\",\"token\":\"t\","
                    "\"server_id\":\"7\",\"other\":\"o\",\"sign\":\"s\"}')</script>";
            return page;
        });
    }

    int Loads() const { return m_server.RequestCount(testsupport::kPortalPage); }

    // The web process now running, waiting for one other than `old`.
    pid_t NextWebProcess(pid_t old) {
        pid_t found = 0;
        WaitUntil(
            [&] {
                for (pid_t p : testsupport::DescendantsNamed(m_run.Pid(), kWebProcess))
                    if (p != old) found = p;
                return found != 0;
            },
            20s);
        return found;
    }

    testsupport::HttpServer m_server;
    testsupport::ProgramRun m_run{VARNOSK_BINARY};
    std::shared_ptr<std::atomic<bool>> m_loginOnLoad = std::make_shared<std::atomic<bool>>(false);
};

TEST_P(WebProcessCrashProgram, PortalComesBackAndALoginWorks) {
    const CrashCase& c = GetParam();
    m_loginOnLoad->store(c.duringLogin);
    m_run.Start();
    ASSERT_TRUE(WaitUntil([&] { return Loads() == 1; }, 30s)) << m_run.Output();
    pid_t web = NextWebProcess(0);
    ASSERT_NE(web, 0) << m_run.Output();
    if (c.duringLogin) {
        ASSERT_TRUE(WaitUntil(
            [&] { return m_server.RequestCount(testsupport::kLauncherObject) == 1; }, 20s));
    }

    for (int kill = 1; kill <= c.kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        // The last reload before the error page, or the only one, brings the login.
        if (!c.duringLogin && !c.errorPage && kill == c.kills) m_loginOnLoad->store(true);
        ASSERT_EQ(::kill(web, SIGKILL), 0);
        web = NextWebProcess(web);
        ASSERT_NE(web, 0) << m_run.Output();
        if (kill <= 3) {
            ASSERT_TRUE(WaitUntil([&] { return Loads() == 1 + kill; }, 20s)) << m_run.Output();
        }
    }
    testsupport::Screenshot(std::string("crash-") + std::to_string(c.kills) + "-" +
                            (c.duringLogin ? "login" : "idle"));

    if (c.errorPage) {
        ASSERT_TRUE(WaitUntil([&] {
            return m_run.Output().find("showing the error page") != std::string::npos;
        })) << m_run.Output();
        testsupport::XSession x;
        const ::Window main = testsupport::WindowOfPid(x, m_run.Pid(), "Varnosk");
        ASSERT_NE(main, 0u);
        x.Wait(1s);  // the error page has been drawn
        testsupport::Screenshot("crash-error-page");
        EXPECT_EQ(Loads(), c.portalLoads);
        m_loginOnLoad->store(true);
        const testsupport::ScreenRect at = x.Geometry(main);
        x.Click(at.x + kRetryX, at.y + kRetryY);
        ASSERT_TRUE(WaitUntil([&] { return Loads() == c.portalLoads + 1; }, 20s)) << m_run.Output();
    } else {
        EXPECT_EQ(Loads(), c.portalLoads);
    }

    // The login that was being handled went on through the crash.
    if (c.duringLogin) {
        EXPECT_TRUE(m_run.Running()) << m_run.Output();
    }
    ASSERT_EQ(m_run.WaitForExit(60s), 16) << m_run.Output();
    EXPECT_EQ(m_server.RequestCount(testsupport::kLauncherObject), 1);
    EXPECT_EQ(m_run.LauncherCalls(),
              (std::vector<std::vector<std::string>>{{",id^u1,auth_key^t&7&o&s"}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, WebProcessCrashProgram, testing::ValuesIn(kCases),
                         testsupport::CaseName{});

}  // namespace

namespace {

// A page that hangs (a busy loop) is ended once its process has not answered for a
// while, and the portal comes back by itself.
TEST(WebProcessHang, APageThatHangsIsEndedAndThePortalComesBack) {
    testsupport::HttpServer server;
    testsupport::ProgramRun run{VARNOSK_BINARY};
    run.UseServer(server.HostPort());
    auto first = std::make_shared<std::atomic<bool>>(true);
    server.Handle(testsupport::kPortalPage, [first](const HttpRequest&) {
        HttpResponse page;
        page.body = "<!doctype html><body style='background:#246;color:#fff'>portal";
        if (first->exchange(false))
            page.body +=
                "<script>setTimeout(() => { const x = new XMLHttpRequest();"
                " x.open('GET', '/looping', false); x.send(); for (;;) {} }, 300);</script>";
        return page;
    });
    server.Serve("/looping", "", "text/plain");
    run.Start();
    ASSERT_TRUE(WaitUntil([&] { return server.RequestCount("/looping") == 1; }, 30s))
        << run.Output();
    ASSERT_TRUE(WaitUntil(
        [&] { return run.Output().find("stopped responding") != std::string::npos; }, 40s))
        << run.Output();
    EXPECT_TRUE(WaitUntil([&] { return server.RequestCount(testsupport::kPortalPage) == 2; }, 20s))
        << run.Output();
    EXPECT_TRUE(run.Running());
}

}  // namespace
