// The ticket road end to end: the real program, its portal and launcher download served
// by a local server, the page calling window.external.AppLogin.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "support/Files.h"
#include "support/HttpServer.h"
#include "support/PageReports.h"
#include "support/PortalPaths.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"
#include "support/UserDirs.h"
#include "support/XSession.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::ReadLines;
using testsupport::Sha256Hex;
using namespace std::chrono_literals;
using testsupport::HttpRequest;
using testsupport::HttpResponse;
using testsupport::kLauncherObject;
using testsupport::kPortalPage;
using testsupport::ReadFile;
using testsupport::ReadLines;
using testsupport::Sha256Hex;

// Traced through a login, uid becomes the launcher's id, and token, server_id, other and sign are
// joined with & into auth_key: ",id^u42,auth_key^T0k3n&7&x&S1gn". The expected arguments and log
// lines below are built from these values, so a change here must be carried into them.
constexpr const char* kTicket =
    R"({"uid":"u42","token":"T0k3n","server_id":"7","other":"x","sign":"S1gn"})";

// The page's AppLogin call with text (a JavaScript string expression).
std::string AppLogin(const std::string& text) {
    // The text goes in unquoted, so a test can pass an expression such as '['.repeat(1000);
    // literal JSON has to go through Quoted first. The closing semicolon and newline let calls be
    // chained with other statements.
    return "window.external.AppLogin(" + text + ");\n";
}

// Nothing is escaped. This works because the JSON uses double quotes only; a single quote or
// backslash in it would change or break the script.
std::string Quoted(const std::string& json) {
    return "'" + json + "'";
}

// A page whose script reports to "/report" on the server that served it, then logs in.
std::string Page(const std::string& script) {
    // The report function comes first so that the script can call it from its first statement.
    return std::string("<!doctype html><body><script>\n") + testsupport::kReportFunction + script +
           "\n</script></body>";
}

class AppLoginProgram : public testing::Test {
protected:
    // Runs before each test's own Start, so the server address and the hash are in the environment
    // when the program is launched.
    void SetUp() override {
        // The stand-in launcher, served for download instead of lying next to the program.
        m_run.PlaceRecordingLauncher();
        // The bytes must be read before the file is removed. They are both what the portal serves
        // and what the expected hash is computed from, so the two always agree.
        m_launcher = ReadFile(m_run.Dir() / "sorvan_vkr_launch.exe");
        fs::remove(m_run.Dir() / "sorvan_vkr_launch.exe");
        m_run.UseServer(m_portal.HostPort());
        m_run.SetEnv("VARNOSK_LAUNCHER_SHA256", Sha256Hex(m_launcher));
    }

    // Kept out of SetUp so that a test can install its own handler for this path instead, as the
    // refused download does.
    void ServeLauncher() { m_portal.Serve(kLauncherObject, m_launcher); }

    // The reports the pages made, in order, waiting up to a while for count of them.
    std::vector<std::string> Reports(testsupport::HttpServer& server, std::size_t count) {
        // 1500 rounds of 20 ms give about 30 seconds of sleeping. An ended program can make no
        // more reports, so whatever has arrived is returned at once, even if it is fewer than
        // count.
        for (int i = 0; i < 1500; ++i) {
            const std::vector<std::string> reports = testsupport::PageReports(server);
            if (reports.size() >= count || !m_run.Running()) return reports;
            std::this_thread::sleep_for(20ms);
        }
        // Running out of time gives an empty list even when some reports came in, so the caller's
        // comparison fails.
        return {};
    }

    // Declared before m_run and so destroyed after it: the server is still there while the
    // program's run is torn down.
    testsupport::HttpServer m_portal;
    testsupport::ProgramRun m_run{VARNOSK_BINARY};
    std::string m_launcher;
};

// The report is made before AppLogin because a successful login ends the program. It also shows
// that the method name is case-sensitive: appLogin is undefined.
TEST_F(AppLoginProgram, TicketDownloadsAndStartsTheLauncherThenTheProgramEnds) {
    m_portal.Serve(kPortalPage,
                   Page(std::string("report([window.external.xxyyzz, typeof "
                                    "window.external.appLogin].join(' '));\n"
                                    "window.external.AppLogin('") +
                        kTicket + "');"),
                   "text/html; charset=utf-8");
    ServeLauncher();
    testsupport::TempDir cwd;
    m_run.SetWorkingDirectory(cwd.Path());
    m_run.Start();

    // Waiting for the exit first means the logs and launcher calls read below are final.
    ASSERT_EQ(m_run.WaitForExit(60s), 16) << m_run.Output();
    // The program ends as soon as the call has returned, before the page goes on.
    EXPECT_EQ(Reports(m_portal, 1), std::vector<std::string>{"Wibble undefined"});
    EXPECT_EQ(m_portal.RequestCount(kLauncherObject), 1);
    EXPECT_EQ(m_run.LauncherCalls(),
              (std::vector<std::vector<std::string>>{{",id^u42,auth_key^T0k3n&7&x&S1gn"}}));
    // One login writes two lines here, the ticket as received and then the joined key, both with
    // token and sign masked. The line counts in later tests build on this.
    EXPECT_EQ(ReadLines(m_run.Log("log.txt")),
              (std::vector<std::string>{
                  R"({"uid":"u42","token":"***","server_id":"7","other":"x","sign":"***"})",
                  "***&7&x&***"}));
    const std::vector<std::string> launchLog = ReadLines(m_run.Log("mzlog5083_.txt"));
    ASSERT_EQ(launchLog.size(), 2u);
    // In this log the whole auth_key is masked, including the server_id and other parts that
    // log.txt keeps.
    EXPECT_EQ(launchLog[1],
              "\"" + (m_run.Dir() / "sorvan_vkr_launch.exe").string() + "\" ,id^u42,auth_key^***");
    // Both logs in the private state directory, nothing where the program was started.
    EXPECT_EQ(testsupport::PermissionBits(m_run.Dirs().StateDir()), 0700u);
    EXPECT_TRUE(fs::is_empty(cwd.Path()));
}

TEST_F(AppLoginProgram, FrameOfAnUntrustedHostStartsNothing) {
    testsupport::HttpServer foreign;
    foreign.Serve("/frame",
                  Page(std::string("let r;\ntry { window.external.AppLogin('") + kTicket +
                       "'); r = 'returned'; } catch (e) { r = e.name; }\n"
                       "report(typeof window.external.AppLogin + ' ' + r);"),
                  "text/html; charset=utf-8");
    m_portal.Serve(kPortalPage,
                   "<!doctype html><iframe src='" + foreign.Url("/frame") + "'></iframe>",
                   "text/html; charset=utf-8");
    // The launcher is on offer, so a wrongly accepted call could go all the way to a download.
    ServeLauncher();
    m_run.Start();

    // The frame reports to the server it came from, hence foreign. Calling the undefined member
    // throws, which gives TypeError. Waiting for this report also ensures the attempt is over
    // before the checks below.
    EXPECT_EQ(Reports(foreign, 1), std::vector<std::string>{"undefined TypeError"});
    EXPECT_TRUE(m_run.Running()) << m_run.Output();
    EXPECT_EQ(m_portal.RequestCount(kLauncherObject), 0);
    EXPECT_TRUE(m_run.LauncherCalls().empty());
    EXPECT_FALSE(fs::exists(m_run.Log("log.txt")));
}

TEST_F(AppLoginProgram, AfterARefusedDownloadASecondAppLoginRunsTheWholeLoginAgain) {
    m_portal.Serve(
        kPortalPage,
        Page(std::string("window.external.AppLogin('") + kTicket +
             "');\nreport('first returned');\nwindow.external.AppLogin('" + kTicket + "');"),
        "text/html; charset=utf-8");
    // Refused once, then served.
    auto calls = std::make_shared<std::atomic<int>>(0);
    // The counter is shared and atomic because the handler is copied and may run on the server's
    // thread. The first request sees 0 and gets 404; the second sees 1 and gets the launcher.
    m_portal.Handle(kLauncherObject, [this, calls](const HttpRequest&) {
        HttpResponse response;
        if ((*calls)++ == 0) {
            response.status = 404;
        } else {
            response.contentType = "application/octet-stream";
            response.body = m_launcher;
        }
        return response;
    });
    m_run.Start();

    ASSERT_EQ(m_run.WaitForExit(60s), 16) << m_run.Output();
    EXPECT_EQ(Reports(m_portal, 1), std::vector<std::string>{"first returned"});
    EXPECT_EQ(m_portal.RequestCount(kLauncherObject), 2);
    EXPECT_EQ(m_run.LauncherCalls().size(), 1u);
    // Two lines for each of the two logins, while the launch log has only the two lines of the one
    // launch that happened.
    EXPECT_EQ(ReadLines(m_run.Log("log.txt")).size(), 4u);
    EXPECT_EQ(ReadLines(m_run.Log("mzlog5083_.txt")).size(), 2u);
}

TEST_F(AppLoginProgram, ATooDeepTicketIsRefusedAndTheNextGoodOneLogsIn) {
    m_portal.Serve(kPortalPage,
                   Page(AppLogin("'['.repeat(1000)") + "report('deep returned');\n" +
                        AppLogin(Quoted(kTicket))),
                   "text/html; charset=utf-8");
    ServeLauncher();
    m_run.Start();

    ASSERT_EQ(m_run.WaitForExit(60s), 16) << m_run.Output();
    EXPECT_EQ(Reports(m_portal, 1), std::vector<std::string>{"deep returned"});
    EXPECT_NE(m_run.Output().find("ticket not used: the ticket cannot be read"), std::string::npos)
        << m_run.Output();
    EXPECT_EQ(m_run.LauncherCalls(),
              (std::vector<std::vector<std::string>>{{",id^u42,auth_key^T0k3n&7&x&S1gn"}}));
    // One line for the refused text and two for the good ticket.
    EXPECT_EQ(ReadLines(m_run.Log("log.txt")).size(), 3u);
}

TEST_F(AppLoginProgram, SeparatorsInTheValuesAreRefusedAndNoLogHoldsASecret) {
    // The comma inside the token is the character that separates fields in the launcher's
    // argument.
    const std::string forged =
        R"({"uid":"u42","token":"SECRET,TOKEN","server_id":"7","other":"pc","sign":"SIGNATURE"})";
    m_portal.Serve(
        kPortalPage,
        Page(AppLogin(Quoted(forged)) + "report('refused');\n" + AppLogin(Quoted(kTicket))),
        "text/html; charset=utf-8");
    ServeLauncher();
    m_run.Start();

    // The player is told, and nothing was fetched or started meanwhile.
    testsupport::XSession x;
    const std::optional<::Window> box = x.WaitForWindow("【启动失败】", 30s);
    ASSERT_TRUE(box.has_value()) << m_run.Output();
    // These checks must come before the box is closed, since the good ticket is next in the script
    // and will download and launch.
    EXPECT_EQ(m_portal.RequestCount(kLauncherObject), 0);
    EXPECT_TRUE(m_run.LauncherCalls().empty());
    EXPECT_FALSE(fs::exists(m_run.Log("mzlog5083_.txt")));
    x.RequestClose(*box);

    ASSERT_EQ(m_run.WaitForExit(60s), 16) << m_run.Output();
    EXPECT_EQ(Reports(m_portal, 1), std::vector<std::string>{"refused"});
    EXPECT_EQ(m_run.LauncherCalls(),
              (std::vector<std::vector<std::string>>{{",id^u42,auth_key^T0k3n&7&x&S1gn"}}));
    for (const char* log : {"log.txt", "mzlog5083_.txt"}) {
        const std::string text = ReadFile(m_run.Log(log));
        // SECRET and TOKEN are searched for separately, so masking that stopped at the comma would
        // be caught.
        for (const char* secret : {"SECRET", "TOKEN", "SIGNATURE", "T0k3n", "S1gn"})
            EXPECT_EQ(text.find(secret), std::string::npos)
                << secret << " in " << log << ": " << text;
    }
}

// Even cut to 4096 characters each, the 300 small texts come to 1,228,800, more than the 1,048,576
// allowed per file, so log.txt.1 must appear.
TEST_F(AppLoginProgram, AFloodOfLargeTicketsLeavesTheLogsUnderTheirCap) {
    // A few texts of 7 MiB, then many of 8 KiB: far more than the cap if kept whole.
    m_portal.Serve(kPortalPage,
                   Page("const big = 'x'.repeat(7 << 20), small = 'y'.repeat(8192);\n"
                        "for (let i = 0; i < 4; ++i) window.external.AppLogin(big);\n"
                        "for (let i = 0; i < 300; ++i) window.external.AppLogin(small);\n"
                        "report('flooded');\n" +
                        AppLogin(Quoted(kTicket))),
                   "text/html; charset=utf-8");
    ServeLauncher();
    m_run.Start();

    ASSERT_EQ(m_run.WaitForExit(120s), 16) << m_run.Output();
    EXPECT_EQ(Reports(m_portal, 1), std::vector<std::string>{"flooded"});
    const fs::path log = m_run.Log("log.txt");
    const fs::path older = m_run.Log("log.txt.1");
    ASSERT_TRUE(fs::exists(older));
    EXPECT_LE(fs::file_size(log), 1u << 20);
    EXPECT_LE(fs::file_size(older), 1u << 20);
    const std::vector<std::string> lines = ReadLines(older);
    ASSERT_FALSE(lines.empty());
    // The limit is 4096 characters of text plus 40 to spare; a failure prints only the first 80.
    for (const std::string& line : lines) EXPECT_LE(line.size(), 4096u + 40) << line.substr(0, 80);
    // The newest lines are those of the good ticket.
    const std::vector<std::string> newest = ReadLines(log);
    ASSERT_GE(newest.size(), 2u);
    EXPECT_EQ(newest.back(), "***&7&x&***");
}

}  // namespace
