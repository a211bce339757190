// The diagnostic log of the real program, varnosk.log beside the two others: what support
// needs to hear of the silent failures, each line with its time, and the start and the end.

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <signal.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "support/Files.h"
#include "support/HttpServer.h"
#include "support/PortalPaths.h"
#include "support/ProcessTree.h"
#include "support/ProgramRun.h"
#include "support/XSession.h"

namespace {

namespace fs = std::filesystem;
using namespace testsupport;

constexpr const char* kTicketLogin =
    "<!doctype html><script>window.external.AppLogin('{\"uid\":\"u1\",\"token\":\"t0k\","
    "\"server_id\":\"7\",\"other\":\"o\",\"sign\":\"s1g\"}')</script>";

class DiagnosticLog : public testing::Test {
protected:
    void SetUp() override {
        m_run.PlaceRecordingLauncher();
        m_launcher = ReadFile(m_run.Dir() / "sorvan_vkr_launch.exe");
        fs::remove(m_run.Dir() / "sorvan_vkr_launch.exe");
        m_run.UseServer(m_server.HostPort());
        m_run.SetEnv("VARNOSK_LAUNCHER_SHA256", Sha256Hex(m_launcher));
    }

    std::vector<std::string> Lines() const { return ReadLines(m_run.Log("varnosk.log")); }
    // Waits for a line holding text; every line there starts with its time.
    bool Logged(const std::string& text, std::chrono::milliseconds timeout = 20s) const {
        return WaitUntil(
            [&] {
                for (const std::string& line : Lines())
                    if (line.find(text) != std::string::npos) return true;
                return false;
            },
            timeout);
    }
    void ExpectEveryLineTimed() const {
        const std::regex timed(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z .+)");
        const std::vector<std::string> lines = Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.front().find(" start: varnosk "), std::string::npos) << lines.front();
        for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, timed)) << line;
    }
    std::string All() const {
        std::string all;
        for (const std::string& line : Lines()) all += line + "\n";
        return all;
    }
    // Ends the program as a close does (a box may be waiting for the player) and expects
    // the end line with code 0.
    void CloseAndExpectTheEnd() {
        kill(m_run.Pid(), SIGTERM);
        EXPECT_EQ(m_run.WaitForExit(10s), std::optional<int>(0)) << m_run.Output();
        EXPECT_TRUE(Logged("end: exit code 0", 1s)) << All();
        ExpectEveryLineTimed();
    }

    HttpServer m_server;
    ProgramRun m_run{VARNOSK_BINARY};
    std::string m_launcher;
};

TEST_F(DiagnosticLog, AWrongDigestIsLoggedWithTheDownloadsSizes) {
    m_server.Serve(kPortalPage, kTicketLogin, "text/html; charset=utf-8");
    m_server.Serve(kLauncherObject, m_launcher + "tampered");
    m_run.Start();
    EXPECT_TRUE(Logged("download failed: digest mismatch, HTTP 200, " +
                       std::to_string(m_launcher.size() + 8) + " bytes received"))
        << All() << m_run.Output();
    EXPECT_TRUE(Logged("download start: " + m_server.Url(kLauncherObject), 1s)) << All();
    CloseAndExpectTheEnd();
    // Secrets are not there: the ticket's token and sign never reach this log.
    EXPECT_EQ(All().find("t0k"), std::string::npos) << All();
}

TEST_F(DiagnosticLog, AFullDiskIsLoggedWithTheRoomNeededAndFree) {
    // The launcher goes to the data directory, a 64 KiB file system here.
    m_run.MakeDirectoryReadOnly();
    const fs::path data = m_run.Dirs().DataDir();
    fs::create_directories(data);
    if (mount("tmpfs", data.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno) << ")";
    struct Unmount {
        fs::path dir;
        ~Unmount() { umount2(dir.c_str(), MNT_DETACH); }
    } unmount{data};
    m_server.Serve(kPortalPage, kTicketLogin, "text/html; charset=utf-8");
    const std::string big = m_launcher + std::string(1 << 20, '#');
    m_run.SetEnv("VARNOSK_LAUNCHER_SHA256", Sha256Hex(big));
    m_server.Serve(kLauncherObject, big);
    m_run.Start();
    EXPECT_TRUE(Logged("download failed: no space, HTTP 200, 0 bytes received, " +
                       std::to_string(big.size()) + " bytes needed"))
        << All() << m_run.Output();
    CloseAndExpectTheEnd();
}

TEST_F(DiagnosticLog, ARefusedPortalIsLoggedWithTheReason) {
    // A port that nothing listens on: taken and given back.
    std::string closed;
    {
        HttpServer gone;
        closed = gone.HostPort();
    }
    m_run.SetEnv("VARNOSK_PORTAL_HOST", closed);
    m_run.Start();
    EXPECT_TRUE(Logged("page failed: http://" + closed + "/url/weiduan.php?…: "))
        << All() << m_run.Output();
    CloseAndExpectTheEnd();
}

TEST_F(DiagnosticLog, AStrangersRefusedCallbackIsLogged) {
    // The stranger: the same server under another name, in a frame of the portal.
    const std::string stranger = "http://localhost:" + std::to_string(m_server.Port());
    m_server.Serve(kPortalPage,
                   "<!doctype html><body>portal<iframe src='" + stranger + "/ad'></iframe>",
                   "text/html");
    m_server.Serve("/ad",
                   "<!doctype html><script>location.href = '" +
                       m_server.Url("/plumo/codeCallback.htm") +
                       "?code=STRANGER,auth,parent';</script>",
                   "text/html");
    m_run.Start();
    EXPECT_TRUE(Logged("refused a code callback")) << All() << m_run.Output();
    EXPECT_TRUE(m_run.LauncherCalls().empty());
    // The page line keeps no query: no code of anyone's is in the log.
    EXPECT_EQ(All().find("STRANGER"), std::string::npos) << All();
    CloseAndExpectTheEnd();
}

TEST_F(DiagnosticLog, AWebProcessCrashIsLogged) {
    m_server.Serve(kPortalPage, "<!doctype html><body>portal", "text/html");
    m_run.Start();
    pid_t web = 0;
    ASSERT_TRUE(WaitUntil([&] {
        const auto found = DescendantsNamed(m_run.Pid(), "WebKitWebProcess");
        if (!found.empty()) web = *found.begin();
        return web != 0 && m_server.RequestCount(kPortalPage) == 1;
    })) << m_run.Output();
    ASSERT_EQ(kill(web, SIGKILL), 0);
    EXPECT_TRUE(Logged("the web process ")) << All() << m_run.Output();
    EXPECT_TRUE(WaitUntil([&] { return m_server.RequestCount(kPortalPage) == 2; }));
    CloseAndExpectTheEnd();
}

}  // namespace
