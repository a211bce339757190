// Windows game launchers through the runner setting (Wine by default): which files go
// through it, how it is found, what it gets and what the launch log then says.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "LaunchTestSupport.h"
#include "app/LoginApp.h"
#include "launch/GameLaunch.h"
#include "launch/LaunchCommand.h"
#include "platform/MessageLoop.h"
#include "platform/ProgramSearch.h"
#include "platform/TextConv.h"
#include "support/CaseName.h"
#include "support/Files.h"
#include "support/MessageBoxRecorder.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using launchtest::RecordedArgs;
using testsupport::ReadLines;

// Embedded NULs: the length comes from the array, not from strlen.
constexpr char kWindowsProgramBytes[] = "MZ\x90\0\3\0\0\0\4\0this is no real program";
const std::string kWindowsProgram(kWindowsProgramBytes, sizeof kWindowsProgramBytes - 1);

void WriteFile(const fs::path& path, const std::string& content, fs::perms perms) {
    std::ofstream(path, std::ios::binary) << content;
    fs::permissions(path, perms);
}

void PlaceRecorder(const fs::path& path) {
    WriteFile(path, launchtest::RecorderScript(), fs::perms::owner_all);
}

TEST(FindProgram, SearchesOnlyAbsolutePathDirectoriesForARunnableFile) {
    testsupport::TempDir a, b;
    launchtest::WorkingDirectory cwd;
    WriteFile(a / "tool", "#!/bin/sh\n", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directory(a / "dir-tool");
    WriteFile(b / "tool", "#!/bin/sh\n", fs::perms::owner_all);
    WriteFile(b / "dir-tool", "#!/bin/sh\n", fs::perms::owner_all);
    WriteFile(cwd.Path() / "here", "#!/bin/sh\n", fs::perms::owner_all);
    const std::string path =
        "::.:relative:/no/such/dir:" + a.Path().string() + ":" + b.Path().string() + "/";
    testsupport::ScopedEnv env("PATH", path.c_str());

    // Not executable, or a directory, in a: the search goes on to b.
    EXPECT_EQ(platform::FindProgram("tool"), (b / "tool").string());
    EXPECT_EQ(platform::FindProgram("dir-tool"), (b / "dir-tool").string());
    // The current directory is never searched, not through "." nor an empty entry.
    EXPECT_EQ(platform::FindProgram("here"), std::nullopt);
    EXPECT_EQ(platform::FindProgram("missing"), std::nullopt);
    EXPECT_EQ(platform::FindProgram(""), std::nullopt);
    // A path is used as is, present or not.
    EXPECT_EQ(platform::FindProgram("/no/such/runner"), "/no/such/runner");
    EXPECT_EQ(platform::FindProgram("./here"), "./here");
    {
        testsupport::ScopedEnv unset("PATH", nullptr);
        EXPECT_EQ(platform::FindProgram("sh"), "/bin/sh");
    }
}

TEST(WindowsExecutable, IsARegularFileBeginningWithMZ) {
    testsupport::TempDir dir;
    struct Case {
        const char* name;
        std::string content;
        bool windows;
    };
    const Case files[] = {{"program.exe", kWindowsProgram, true},
                          {"just-mz", "MZ", true},
                          {"one-byte", "M", false},
                          {"lower-case", "mz rest", false},
                          {"swapped", "ZM rest", false},
                          {"empty", "", false},
                          {"script", launchtest::RecorderScript(), false},
                          {"elf", "\177ELF\2\1\1", false}};
    for (const Case& c : files) {
        WriteFile(dir / c.name, c.content, fs::perms::owner_all);
        EXPECT_EQ(launch::IsWindowsExecutable((dir / c.name).string()), c.windows) << c.name;
    }
    fs::create_symlink(dir / "program.exe", dir / "link.exe");
    EXPECT_TRUE(launch::IsWindowsExecutable((dir / "link.exe").string()));

    // Nothing to read, or nothing to read without waiting: not Windows, at once.
    fs::create_directory(dir / "directory");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0700), 0);
    const auto start = std::chrono::steady_clock::now();
    for (const char* name : {"missing", "directory", "fifo"})
        EXPECT_FALSE(launch::IsWindowsExecutable((dir / name).string())) << name;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

enum class Ran { Runner, Launcher, Nothing };

struct RunnerCase : testsupport::NamedCase {
    bool windowsLauncher;  // else the test launcher script
    const char* setting;   // VARNOSK_LAUNCH_RUNNER, "{bin}" for the runners' directory;
                           // null leaves it unset (the default, wine)
    bool runnersOnPath;    // the runners' directory is PATH, else an empty one is
    unsigned code;
    Ran ran;
    const char* shownRunner;  // how the log shows the runner, "{bin}" as above; null: none
};

std::string Expand(std::string text, const fs::path& bin) {
    const auto at = text.find("{bin}");
    if (at != std::string::npos) text.replace(at, 5, bin.string());
    return text;
}

class RunnerLaunch : public launchtest::LaunchFixture<testing::TestWithParam<RunnerCase>> {
protected:
    testsupport::TempDir m_program;
    testsupport::TempDir m_bin;    // the fake runners: "wine" and "my-runner"
    testsupport::TempDir m_empty;  // a PATH without any runner
    launchtest::WorkingDirectory m_cwd;
    testsupport::MessageBoxRecorder m_boxes;
};

TEST_P(RunnerLaunch, StartsWhatTheFileNeedsAndLogsTheVectorStarted) {
    const RunnerCase& c = GetParam();
    PlaceRecorder(m_bin / "wine");
    PlaceRecorder(m_bin / "my-runner");
    const fs::path launcher = m_program / "sorvan_vkr_launch.exe";
    if (c.windowsLauncher)
        WriteFile(launcher, kWindowsProgram, fs::perms::owner_all);
    else
        PlaceRecorder(launcher);
    const std::string path = (c.runnersOnPath ? m_bin : m_empty).Path().string();
    testsupport::ScopedEnv pathEnv("PATH", path.c_str());
    const std::string setting = c.setting ? Expand(c.setting, m_bin.Path()) : "";
    testsupport::ScopedEnv runnerEnv("VARNOSK_LAUNCH_RUNNER",
                                     c.setting ? setting.c_str() : nullptr);

    SetLaunchArgs(u"u 42,T&7&x&S,http://h/cb?code=C0DE");
    StartGameLauncher(platform::NarrowToWide(m_program.Path().string()));

    const std::string word = ",id^u 42,auth_key^T&7&x&S,parent^http://h/cb?code=C0DE";
    const fs::path recorderDir = c.ran == Ran::Runner ? m_bin.Path() : m_program.Path();
    if (c.ran == Ran::Nothing) {
        EXPECT_FALSE(fs::exists(m_bin / "args"));
        EXPECT_FALSE(fs::exists(m_program / "args"));
    } else {
        const auto args = RecordedArgs(recorderDir);
        ASSERT_TRUE(args.has_value()) << "nothing ran";
        const std::vector<std::string> expected =
            c.ran == Ran::Runner ? std::vector<std::string>{launcher.string(), word}
                                 : std::vector<std::string>{word};
        EXPECT_EQ(*args, expected);
        EXPECT_FALSE(fs::exists((c.ran == Ran::Runner ? m_program : m_bin) / "args"));
    }

    std::string logged = "\"" + launcher.string() + "\" ,id^u 42,auth_key^***,parent^***";
    if (c.shownRunner) logged = "\"" + Expand(c.shownRunner, m_bin.Path()) + "\" " + logged;
    EXPECT_EQ(ReadLines(m_cwd.Path() / "mzlog5083_.txt"),
              (std::vector<std::string>{std::to_string(c.code), logged}));
    EXPECT_EQ(m_boxes.Calls().size(), c.code <= 31 ? 1u : 0u);
    EXPECT_EQ(platform::QuitRequested(), 16);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RunnerLaunch,
    testing::Values(
        RunnerCase{"windows launcher through wine on PATH", true, nullptr, true, 33, Ran::Runner,
                   "{bin}/wine"},
        RunnerCase{"script launcher directly despite wine", false, nullptr, true, 33, Ran::Launcher,
                   nullptr},
        RunnerCase{"named runner on PATH", true, "my-runner", true, 33, Ran::Runner,
                   "{bin}/my-runner"},
        RunnerCase{"absolute runner off PATH", true, "{bin}/my-runner", false, 33, Ran::Runner,
                   "{bin}/my-runner"},
        RunnerCase{"wine missing", true, nullptr, false, 2, Ran::Nothing, "wine"},
        RunnerCase{"named runner missing", true, "my-runner", false, 2, Ran::Nothing, "my-runner"},
        RunnerCase{"absolute runner missing", true, "{bin}/none", true, 2, Ran::Nothing,
                   "{bin}/none"},
        RunnerCase{"empty setting starts directly", true, "", true, 11, Ran::Nothing, nullptr}),
    testsupport::CaseName{});

}  // namespace
