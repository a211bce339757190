// Windows game launchers through the runner setting (Wine by default): which files go
// through it, how it is found, what it gets (a Wine prefix of the program's own), what
// the launch log then says, and what the player is told when it cannot run the launcher.

#include <gtest/gtest.h>
#include <signal.h>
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
#include "launch/WindowsExecutable.h"
#include "platform/MessageLoop.h"
#include "platform/ProgramSearch.h"
#include "platform/TextConv.h"
#include "support/CaseName.h"
#include "support/Files.h"
#include "support/MessageBoxRecorder.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/UserDirs.h"

namespace {

namespace fs = std::filesystem;
using launchtest::RecordedArgs;
using testsupport::ReadLines;

// Embedded NULs: the length comes from the array, not from strlen.
constexpr char kWindowsProgramBytes[] = "MZ\x90\0\3\0\0\0\4\0this is no real program";
// Only 33 bytes: the first two make it a Windows program, but it ends before offset 0x3c, where
// the position of a PE header would stand, so no machine can be read from it. The minus one drops
// the literal's closing NUL.
const std::string kWindowsProgram(kWindowsProgramBytes, sizeof kWindowsProgramBytes - 1);

void WriteFile(const fs::path& path, const std::string& content, fs::perms perms) {
    std::ofstream(path, std::ios::binary) << content;
    fs::permissions(path, perms);
}

// A runner stand-in: a script with body, its own tools from the system whatever PATH.
void WriteRunner(const fs::path& path, const std::string& body) {
    // Tests set PATH to the runners' directory alone, where sh would find neither dirname nor
    // sleep; the script inherits that value and has to replace it.
    WriteFile(path, "#!/bin/sh\nPATH=/usr/bin:/bin\n" + body + "\n", fs::perms::owner_all);
}

// The recorder leaves its args file in its own directory, so the place where args appears tells
// whether a runner or the launcher ran.
void PlaceRecorder(const fs::path& path) {
    WriteFile(path, launchtest::RecorderScript(), fs::perms::owner_all);
}

TEST(FindProgram, SearchesOnlyAbsolutePathDirectoriesForARunnableFile) {
    testsupport::TempDir a, b;
    launchtest::WorkingDirectory cwd;
    // Directory a comes before b in PATH and holds both names in a form that cannot run, while b
    // holds them runnable, so a search that stopped at the first matching name would fail.
    WriteFile(a / "tool", "#!/bin/sh\n", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directory(a / "dir-tool");
    WriteFile(b / "tool", "#!/bin/sh\n", fs::perms::owner_all);
    WriteFile(b / "dir-tool", "#!/bin/sh\n", fs::perms::owner_all);
    WriteFile(cwd.Path() / "here", "#!/bin/sh\n", fs::perms::owner_all);
    // Two empty entries, the current directory, a relative one and a missing one come before a and
    // b. The slash after b must not show up doubled in the result.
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
        // With PATH unset a default takes over, in which /bin has to come before /usr/bin where
        // both hold sh.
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
    // Each file is written executable, so neither the mode nor the name can decide, only the first
    // two bytes: MZ alone is enough, and a lone M is too short.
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
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so a
    // plain open would hang the check.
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
    const char16_t* cause;    // part of the failure box's second line; null: no box
};

// The tables are filled before the temporary directories exist, so they write {bin} and each test
// puts in the real path. Only the first {bin}, five characters long, is replaced; other text comes
// back unchanged.
std::string Expand(std::string text, const fs::path& bin) {
    const auto at = text.find("{bin}");
    if (at != std::string::npos) text.replace(at, 5, bin.string());
    return text;
}

class Runner : public launchtest::LaunchFixture<> {
protected:
    testsupport::TempDir m_program;
    testsupport::TempDir m_bin;    // the fake runners: "wine" and "my-runner"
    testsupport::TempDir m_empty;  // a PATH without any runner
    launchtest::WorkingDirectory m_cwd;
    testsupport::ScopedUserDirs m_dirs;
    testsupport::MessageBoxRecorder m_boxes;
};

class RunnerLaunch : public Runner, public testing::WithParamInterface<RunnerCase> {};

TEST_P(RunnerLaunch, StartsWhatTheFileNeedsAndLogsTheVectorStarted) {
    const RunnerCase& c = GetParam();
    // Both runners write the same args file in m_bin, so that file only shows that some runner
    // ran; the log line further down shows which one.
    PlaceRecorder(m_bin / "wine");
    PlaceRecorder(m_bin / "my-runner");
    const fs::path launcher = m_program / "sorvan_vkr_launch.exe";
    if (c.windowsLauncher)
        WriteFile(launcher, kWindowsProgram, fs::perms::owner_all);
    else
        PlaceRecorder(launcher);
    const std::string path = (c.runnersOnPath ? m_bin : m_empty).Path().string();
    testsupport::ScopedEnv pathEnv("PATH", path.c_str());
    // Unset and empty differ: null leaves the variable unset and wine is used, while an empty
    // string asks for a direct start. The expanded text is kept in a local so that its c_str
    // pointer is still valid on the next line.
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
        // A runner gets the launcher's path as its first argument and the word as its second, not
        // split at the space in u 42; a launcher run directly gets the word alone.
        const std::vector<std::string> expected =
            c.ran == Ran::Runner ? std::vector<std::string>{launcher.string(), word}
                                 : std::vector<std::string>{word};
        EXPECT_EQ(*args, expected);
        EXPECT_FALSE(fs::exists((c.ran == Ran::Runner ? m_program : m_bin) / "args"));
    }

    // The log shows the command as built, with the runner quoted ahead of the launcher. A runner
    // that was not found on PATH appears by its bare name, as wine and not as a path.
    std::string logged = "\"" + launcher.string() + "\" ,id^u 42,auth_key^***,parent^***";
    if (c.shownRunner) logged = "\"" + Expand(c.shownRunner, m_bin.Path()) + "\" " + logged;
    EXPECT_EQ(ReadLines(m_dirs.Log("mzlog5083_.txt")),
              (std::vector<std::string>{std::to_string(c.code), logged}));
    ASSERT_EQ(m_boxes.Calls().size(), c.cause ? 1u : 0u);
    if (c.cause) {
        const std::u16string& text = m_boxes.Calls()[0].text;
        const std::u16string cause =
            platform::NarrowToWide(Expand(platform::WideToNarrow(c.cause), m_bin.Path()));
        EXPECT_TRUE(text.starts_with(u"启动游戏失败，请重新启动！\n"))
            << platform::WideToNarrow(text);
        EXPECT_NE(text.find(cause), std::u16string::npos) << platform::WideToNarrow(text);
    }
    EXPECT_EQ(platform::QuitRequested(), 16);
}

// The content decides, not the .exe name: the script is started directly though wine is there. The
// absolute runner works with PATH pointing elsewhere, and a missing absolute one fails although
// PATH holds runners. Code 2 goes with a runner that is not there, 11 with a Windows file started
// directly.
INSTANTIATE_TEST_SUITE_P(
    Table, RunnerLaunch,
    testing::Values(RunnerCase{"windows launcher through wine on PATH", true, nullptr, true, 33,
                               Ran::Runner, "{bin}/wine", nullptr},
                    RunnerCase{"script launcher directly despite wine", false, nullptr, true, 33,
                               Ran::Launcher, nullptr, nullptr},
                    RunnerCase{"named runner on PATH", true, "my-runner", true, 33, Ran::Runner,
                               "{bin}/my-runner", nullptr},
                    RunnerCase{"absolute runner off PATH", true, "{bin}/my-runner", false, 33,
                               Ran::Runner, "{bin}/my-runner", nullptr},
                    RunnerCase{"wine missing", true, nullptr, false, 2, Ran::Nothing, "wine",
                               u"游戏启动器是 Windows 程序，需要 wine 才能运行，但系统中找不到它"},
                    RunnerCase{"named runner missing", true, "my-runner", false, 2, Ran::Nothing,
                               "my-runner", u"需要 my-runner 才能运行"},
                    RunnerCase{"absolute runner missing", true, "{bin}/none", true, 2, Ran::Nothing,
                               "{bin}/none", u"需要 {bin}/none 才能运行"},
                    RunnerCase{"empty setting starts directly", true, "", true, 11, Ran::Nothing,
                               nullptr, u"游戏启动器是 Windows 程序，本系统不能直接运行它"}));

// A PE file: the "MZ" header pointing at a PE header for machine.
std::string PeFile(std::uint16_t machine, std::uint32_t peOffset = 0x80) {
    std::string file(peOffset + 64, '\0');
    file[0] = 'M';
    file[1] = 'Z';
    // The offset is stored at 0x3c, lowest byte first: 0x4000 becomes 00 40 00 00.
    for (int i = 0; i < 4; ++i) file[0x3c + i] = static_cast<char>(peOffset >> (8 * i));
    if (peOffset + 6 <= file.size()) {
        file.replace(peOffset, 4, std::string("PE\0\0", 4));
        // The machine takes the two bytes right behind the four of the signature, lowest first:
        // 0x8664 is written as 64 86.
        file[peOffset + 4] = static_cast<char>(machine & 0xff);
        file[peOffset + 5] = static_cast<char>(machine >> 8);
    }
    return file;
}

TEST(WindowsExecutable, MachineComesFromThePeHeader) {
    testsupport::TempDir dir;
    struct Case {
        const char* name;
        std::string content;
        launch::PeMachine machine;
    };
    std::string badSignature = PeFile(0x14c);
    // 0x81 is the second byte of the signature at 0x80, so PE becomes PX while everything else
    // stays right.
    badSignature[0x81] = 'X';
    std::string pastTheEnd = PeFile(0x14c);
    // Keeps 0x80 to 0x83, the whole signature, and cuts off the machine at 0x84 and 0x85.
    pastTheEnd.resize(0x84);
    // A readable header for another machine gives Other; Unknown means that none could be read.
    // The header at 0x4000 rules out a reader that looks only at the beginning, and the absurd
    // offset points far beyond the 0x100 bytes kept. The last case has a right header but the
    // wrong first two bytes.
    const Case files[] = {
        {"i386", PeFile(0x14c), launch::PeMachine::I386},
        {"amd64", PeFile(0x8664), launch::PeMachine::Amd64},
        {"arm64", PeFile(0xaa64), launch::PeMachine::Other},
        {"header far in", PeFile(0x8664, 0x4000), launch::PeMachine::Amd64},
        {"header past the end", pastTheEnd, launch::PeMachine::Unknown},
        {"bad signature", badSignature, launch::PeMachine::Unknown},
        {"absurd offset", PeFile(0x14c, 0x7fffffff).substr(0, 0x100), launch::PeMachine::Unknown},
        {"just MZ", "MZ", launch::PeMachine::Unknown},
        {"not MZ", "ZM" + PeFile(0x14c).substr(2), launch::PeMachine::Unknown},
    };
    for (const Case& c : files) {
        WriteFile(dir / c.name, c.content, fs::perms::owner_all);
        EXPECT_EQ(launch::ReadPeMachine((dir / c.name).string()), c.machine) << c.name;
    }
    EXPECT_EQ(launch::ReadPeMachine((dir / "missing").string()), launch::PeMachine::Unknown);
}

// A runner that cannot run the launcher says so on standard error and ends at once, as
// Wine without its 32-bit part does; the player is told which part is missing.
struct VerdictCase : testsupport::NamedCase {
    std::string launcher;
    const char* runnerEnd;  // the fake runner's last command
    const char16_t* cause;
};

class RunnerVerdict : public Runner, public testing::WithParamInterface<VerdictCase> {};

TEST_P(RunnerVerdict, ARunnerEndingAtOnceUnsuccessfullyIsAFailedStartWithItsCause) {
    const VerdictCase& c = GetParam();
    // Each case prints the same line about wine32, so the differing causes must come from the
    // launcher's machine and from how the runner ended, not from that text.
    WriteRunner(m_bin / "wine",
                std::string("echo 'it looks like wine32 is missing' >&2\n") + c.runnerEnd);
    WriteFile(m_program / "sorvan_vkr_launch.exe", c.launcher, fs::perms::owner_all);
    // With only the fake runner's directory in PATH, a Wine installed on the system cannot be
    // picked up.
    testsupport::ScopedEnv pathEnv("PATH", m_bin.Path().c_str());
    testsupport::ScopedEnv runnerEnv("VARNOSK_LAUNCH_RUNNER", nullptr);

    RunLauncher(u"u42,T", platform::NarrowToWide(m_program.Path().string()));

    const auto log = ReadLines(m_dirs.Log("mzlog5083_.txt"));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "11");
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(m_boxes.Calls()[0].caption, u"【启动失败】");
    EXPECT_EQ(m_boxes.Calls()[0].text, std::u16string(u"启动游戏失败，请重新启动！\n") + c.cause);
    EXPECT_EQ(platform::QuitRequested(), 16);
}

// Exit 1 with a known machine names the missing part; without a PE header only the way the runner
// ended can be told. In the last case $$ is the script's own process, so it ends by a signal and
// has no exit code.
INSTANTIATE_TEST_SUITE_P(
    Table, RunnerVerdict,
    testing::Values(
        VerdictCase{"32-bit", PeFile(0x14c), "exit 1",
                    u"wine 无法运行这个 32 位（i386）的游戏启动器：缺少运行 32 位 Windows "
                    u"程序的部分（Wine 的 wine32）。"},
        VerdictCase{"64-bit", PeFile(0x8664), "exit 1",
                    u"wine 无法运行这个 64 位（amd64）的游戏启动器：缺少运行 64 位 Windows "
                    u"程序的部分（Wine 的 wine64）。"},
        VerdictCase{"no PE header", kWindowsProgram, "exit 3",
                    u"wine 未能运行游戏启动器（退出代码 3）。"},
        VerdictCase{"killed", kWindowsProgram, "kill -9 $$",
                    u"wine 未能运行游戏启动器（被信号 9 终止）。"}),
    testsupport::CaseName{});

// What the runner finds in its environment: WINEPREFIX, and where it points.
class RunnerPrefix : public Runner {
protected:
    std::string PrefixSeen() {
        // The shell form ${WINEPREFIX-unset} gives the word unset only when the variable is
        // missing, so an empty value would show as an empty file. The file lands beside the
        // script.
        WriteRunner(m_bin / "wine",
                    "printf '%s' \"${WINEPREFIX-unset}\" > \"$(dirname \"$0\")/prefix\"");
        WriteFile(m_program / "sorvan_vkr_launch.exe", PeFile(0x14c), fs::perms::owner_all);
        testsupport::ScopedEnv pathEnv("PATH", m_bin.Path().c_str());
        testsupport::ScopedEnv runnerEnv("VARNOSK_LAUNCH_RUNNER", nullptr);
        RunLauncher(u"u42,T", platform::NarrowToWide(m_program.Path().string()));
        EXPECT_TRUE(m_boxes.Calls().empty());
        return testsupport::ReadFile(m_bin / "prefix");
    }
};

TEST_F(RunnerPrefix, IsTheProgramsOwnInItsDataDirectory) {
    // The machine running the test may have a WINEPREFIX of its own, which would be kept, as the
    // next test shows.
    testsupport::ScopedEnv unset("WINEPREFIX", nullptr);
    EXPECT_EQ(PrefixSeen(), (m_dirs.DataDir() / "wine").string());
    // Wine makes the prefix itself, inside the private directory made for it.
    EXPECT_EQ(testsupport::PermissionBits(m_dirs.DataDir()), 0700u);
    EXPECT_FALSE(fs::exists(m_dirs.DataDir() / "wine"));
}

TEST_F(RunnerPrefix, ThePlayersOwnIsKept) {
    testsupport::ScopedEnv own("WINEPREFIX", "/home/player/.wine-games");
    EXPECT_EQ(PrefixSeen(), "/home/player/.wine-games");
    // The data directory is made for the program's own prefix, so here it must stay absent.
    EXPECT_FALSE(fs::exists(m_dirs.DataDir()));
}

TEST_F(Runner, ARunnerStillRunningAfterTheWatchCountsAsStarted) {
    // exec replaces the shell by sleep under the same process number, so the pid file names the
    // sleep itself. The sleep must outlast the watch, or its end would be seen.
    WriteRunner(m_bin / "wine", "echo $$ > \"$(dirname \"$0\")/pid\"\nexec sleep 60");
    WriteFile(m_program / "sorvan_vkr_launch.exe", PeFile(0x14c), fs::perms::owner_all);
    testsupport::ScopedEnv pathEnv("PATH", m_bin.Path().c_str());
    testsupport::ScopedEnv runnerEnv("VARNOSK_LAUNCH_RUNNER", nullptr);

    const auto start = std::chrono::steady_clock::now();
    RunLauncher(u"u42,T", platform::NarrowToWide(m_program.Path().string()));
    const auto took = std::chrono::steady_clock::now() - start;

    // The lower bound shows that the runner was watched for the whole time, the upper one that the
    // call did not wait for the sleep to end.
    EXPECT_GE(took, launch::kRunnerVerdictTime);
    EXPECT_LT(took, launch::kRunnerVerdictTime + std::chrono::seconds(5));
    EXPECT_EQ(ReadLines(m_dirs.Log("mzlog5083_.txt")).at(0), "33");
    EXPECT_TRUE(m_boxes.Calls().empty());
    const std::string pid = testsupport::ReadFile(m_bin / "pid");
    ASSERT_FALSE(pid.empty());
    // The runner outlives the call, so the test has to end it. stoi stops at the newline that echo
    // wrote, and the check above keeps it from throwing on empty text.
    kill(std::stoi(pid), SIGKILL);
}

}  // namespace
