// The login's launch road on Windows, as the program takes it once a login has come: the
// game launcher fetched from a local CDN when it is missing (a wrong digest refused, a
// broken-off answer resumed), then started as a real program with the exact command line
// and written down in the launch log. The game launcher is argv_recorder.exe.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/LoginApp.h"
#include "launch/FileLocations.h"
#include "platform/MessageLoop.h"
#include "platform/Sha256.h"
#include "support/HttpServer.h"
#include "support/MessageBoxRecorder.h"
#include "support/PortalPaths.h"
#include "support/ScopedEnv.h"
#include "ui/LaunchFlow.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> Lines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

fs::path ThisProgramDir() {
    wchar_t path[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    return fs::path(std::wstring(path, n)).parent_path();
}

std::string DigestOf(const std::string& data) {
    platform::Sha256 sha;
    sha.Update(data.data(), data.size());
    return sha.HexDigest();
}

class LaunchRoad : public testing::Test {
protected:
    LaunchRoad()
        : m_dir(fs::temp_directory_path() /
                ("varnosk-road-" + std::to_string(GetCurrentProcessId()))),
          m_launcher(ReadFile(ThisProgramDir() / "argv_recorder.exe")),
          m_cdnHost("VARNOSK_CDN_HOST", m_cdn.HostPort().c_str()),
          m_digest("VARNOSK_LAUNCHER_SHA256", DigestOf(m_launcher).c_str()),
          m_record("VARNOSK_RECORD", (m_dir / "record").string().c_str()) {
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "program");
    }
    ~LaunchRoad() override {
        platform::ClearQuitRequest();
        theApp.m_launchArgs.clear();
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    fs::path Program() const { return m_dir / "program"; }
    fs::path Launcher() const { return Program() / "sorvan_vkr_launch.exe"; }
    // The launcher's words, once it has written them.
    std::vector<std::string> Recorded() const {
        const fs::path record = m_dir / "record";
        for (int i = 0; i < 200 && !fs::exists(record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return Lines(record);
    }
    void StartGameLauncher(std::u16string_view argText) {
        m_flow.SetLaunchArgs(argText);
        m_flow.StartGameLauncher(Program().u16string(), {});
        m_flow.Wait();
    }

    fs::path m_dir;
    std::string m_launcher;
    testsupport::HttpServer m_cdn;
    testsupport::ScopedEnv m_cdnHost;
    testsupport::ScopedEnv m_digest;
    testsupport::ScopedEnv m_record;
    testsupport::MessageBoxRecorder m_boxes;
    // Retries a moment apart, so that a case can change the server's answer in between.
    LaunchFlow m_flow{theApp.m_launchArgs, {}, {{}, {3, std::chrono::milliseconds(500)}}};
};

TEST_F(LaunchRoad, AMissingLauncherIsFetchedResumedAfterABreakAndStartedWithTheExactWords) {
    const std::size_t cut = m_launcher.size() / 3;
    m_cdn.ServeTruncated(testsupport::kLauncherObject, m_launcher.substr(0, cut),
                         m_launcher.size());
    // Once the first answer has broken off, the rest is given to a request that resumes.
    std::jthread resume([this, cut](std::stop_token stop) {
        while (!stop.stop_requested() && m_cdn.RequestCount(testsupport::kLauncherObject) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        m_cdn.Handle(testsupport::kLauncherObject, [this, cut](const testsupport::HttpRequest& r) {
            if (r.Header("range") != "bytes=" + std::to_string(cut) + "-")
                return testsupport::HttpResponse{400, "text/plain", ""};
            return testsupport::PartialContent(m_launcher, cut);
        });
    });
    const fs::path log = launch::LogFilePath("mzlog5083_.txt");
    const std::size_t logged = Lines(log).size();

    StartGameLauncher(u"u 42\"q\\,T&7 x&S");

    EXPECT_EQ(m_cdn.RequestCount(testsupport::kLauncherObject), 2);
    EXPECT_EQ(ReadFile(Launcher()), m_launcher);
    const std::vector<std::string> words = Recorded();
    ASSERT_EQ(words.size(), 3u) << "the launcher did not run";
    EXPECT_EQ(fs::path(words[0]).filename(), "sorvan_vkr_launch.exe");
    EXPECT_EQ(words[1], ",id^u 42\"q\\,auth_key^T&7 x&S");
    const std::vector<std::string> lines = Lines(log);
    ASSERT_EQ(lines.size(), logged + 2);
    EXPECT_EQ(lines[logged], "33");
    // The launcher's path in forward slashes; the log's line escapes the value's backslash,
    // so that no value can forge a line.
    EXPECT_EQ(lines[logged + 1],
              "\"" + Launcher().generic_string() + "\" ,id^u 42\"q\\\\,auth_key^***");
    EXPECT_TRUE(m_boxes.Calls().empty());
    EXPECT_EQ(platform::QuitRequested(), 16);
}

TEST_F(LaunchRoad, ALauncherOfAnotherDigestIsNeitherKeptNorStarted) {
    m_cdn.Serve(testsupport::kLauncherObject, m_launcher + "tampered");

    StartGameLauncher(u"u42,T");

    EXPECT_FALSE(fs::exists(Launcher()));
    EXPECT_TRUE(fs::is_empty(Program()));
    EXPECT_FALSE(fs::exists(m_dir / "record"));
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    // The player stays on the portal and may log in again.
    EXPECT_FALSE(platform::QuitRequested().has_value());
}

}  // namespace
