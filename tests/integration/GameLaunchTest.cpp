#include <gtest/gtest.h>
#include <sys/stat.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "LaunchTestSupport.h"
#include "app/LoginApp.h"
#include "launch/GameLaunch.h"
#include "platform/MessageLoop.h"
#include "platform/TextConv.h"
#include "support/CaseName.h"
#include "support/Files.h"
#include "support/HttpServer.h"
#include "support/MessageBoxRecorder.h"
#include "support/PortalPaths.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/UserDirs.h"

namespace {

namespace fs = std::filesystem;
using launchtest::RecordedArgs;
using testsupport::ReadLines;

constexpr std::u16string_view kFailureText = u"启动游戏失败，请重新启动！";
constexpr std::u16string_view kFailureCaption = u"【启动失败】";

// Members are built in declaration order: m_cdn has to stand above m_cdnHost, which asks it for
// its address, and is then also destroyed after it.
class Launch : public launchtest::LaunchFixture<> {
protected:
    std::u16string ProgramDir() const { return platform::NarrowToWide(m_program.Path().string()); }
    fs::path LauncherFile() const { return m_program / "sorvan_vkr_launch.exe"; }
    std::string QuotedLauncher() const { return "\"" + LauncherFile().string() + "\""; }
    fs::path Log() const { return m_dirs.Log("mzlog5083_.txt"); }

    testsupport::TempDir m_program;  // where the program (and so the launcher) lives
    launchtest::WorkingDirectory m_cwd;
    testsupport::ScopedUserDirs m_dirs;
    testsupport::MessageBoxRecorder m_boxes;
    testsupport::HttpServer m_cdn;
    testsupport::ScopedEnv m_cdnHost{"VARNOSK_CDN_HOST", m_cdn.HostPort().c_str()};
    // Empty unless a test sets its own over it. The download tests set the SHA-256 of the body
    // they serve before StartGameLauncher runs.
    testsupport::ScopedEnv m_digest{"VARNOSK_LAUNCHER_SHA256", ""};
};

TEST_F(Launch, PresentLauncherGetsTheArgumentWordUnchangedAndNoRequestIsMade) {
    launchtest::InstallRecorder(m_program.Path());
    // A shell would split or run parts of this at the space, quotes, newline, ampersands, pipe,
    // backquotes and dollar bracket. The one comma makes two parts, so the launcher must see a
    // single argument: the first part behind ,id^ and the second behind ,auth_key^, with no
    // character changed.
    const std::u16string hostile = u"u 42;$(touch pwned) \"q\" 'r',T&`touch pwned2`&x\ny&S|z";
    SetLaunchArgs(hostile);
    StartGameLauncher(ProgramDir());

    const auto args = RecordedArgs(m_program.Path());
    ASSERT_TRUE(args.has_value()) << "the launcher did not run";
    EXPECT_EQ(*args, std::vector<std::string>{
                         ",id^u 42;$(touch pwned) \"q\" 'r',auth_key^T&`touch pwned2`&x\ny&S|z"});
    for (const fs::path& dir : {m_program.Path(), m_cwd.Path()}) {
        EXPECT_FALSE(fs::exists(dir / "pwned"));
        EXPECT_FALSE(fs::exists(dir / "pwned2"));
    }
    // No digest is configured: a launcher that is already there still starts.
    EXPECT_EQ(m_cdn.TotalRequests(), 0);
    EXPECT_TRUE(m_boxes.Calls().empty());
    // StartFailure expects the same 16, so this shows that the program ends, not that the launcher
    // ran; the recorded arguments show that.
    EXPECT_EQ(platform::QuitRequested(), 16);
    EXPECT_EQ(theApp.m_launchArgs, platform::WideToNarrow(hostile));
}

TEST_F(Launch, LogGainsTwoLinesInTheStateDirectoryWithSecretsMasked) {
    launchtest::InstallRecorder(m_program.Path());
    // An ofstream creates no directories and would fail silently, leaving no earlier line to prove
    // that the log is appended to and not overwritten.
    fs::create_directories(m_dirs.StateDir());
    std::ofstream(Log()) << "earlier line\n";
    RunLauncher(u"http://portal/plumo/codeCallback.htm?code=C0DE&s=1,K3Y,P4", ProgramDir());

    const auto args = RecordedArgs(m_program.Path());
    ASSERT_TRUE(args.has_value());
    EXPECT_EQ(*args,
              std::vector<std::string>{
                  ",id^http://portal/plumo/codeCallback.htm?code=C0DE&s=1,auth_key^K3Y,parent^P4"});
    // The launcher got the values in clear; the log masks them. In the id only the code value
    // goes, so code=C0DE&s=1 becomes code=***&s=1, while auth_key and parent are masked whole. The
    // line before holds the result of the start, 33 here and other numbers in StartFailure.
    EXPECT_EQ(
        ReadLines(Log()),
        (std::vector<std::string>{
            "earlier line", "33",
            QuotedLauncher() +
                " ,id^http://portal/plumo/codeCallback.htm?code=***&s=1,auth_key^***,parent^***"}));
    EXPECT_FALSE(fs::exists(m_program / "mzlog5083_.txt"));
    EXPECT_TRUE(fs::is_empty(m_cwd.Path()));

    // A second attempt appends two more lines; a newline inside a value cannot forge one.
    fs::remove(m_program / "args");
    // With the first record removed, the args file found after this call can only come from the
    // second start.
    RunLauncher(u"u\n99,T", ProgramDir());
    ASSERT_TRUE(RecordedArgs(m_program.Path()).has_value());
    const auto lines = ReadLines(Log());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], "33");
    EXPECT_EQ(lines[4], QuotedLauncher() + " ,id^u\\n99,auth_key^***");
}

struct FailureCase : testsupport::NamedCase {
    // Gets a directory that does not exist yet and must create it if the case needs one. It is a
    // plain function pointer, so the lambdas cannot capture.
    void (*arrange)(const fs::path& programDir);
    const char* subdir;  // the program directory inside the temporary one
    unsigned code;
    const char16_t* cause;  // how the box's second line begins
};

class StartFailure : public Launch, public testing::WithParamInterface<FailureCase> {};

TEST_P(StartFailure, IsLoggedAndReportedThenTheProgramQuits) {
    const FailureCase& c = GetParam();
    const fs::path dir = m_program / c.subdir;
    c.arrange(dir);
    RunLauncher(u"u42,T&7", platform::NarrowToWide(dir.string()));

    // A program directory that is not there cannot be written: the launcher is looked for
    // in the data directory, which nothing has made yet.
    const fs::path launcherDir = fs::exists(dir) ? dir : m_dirs.DataDir();
    const std::string launcher = "\"" + (launcherDir / "sorvan_vkr_launch.exe").string() + "\"";
    EXPECT_EQ(ReadLines(Log()), (std::vector<std::string>{std::to_string(c.code),
                                                          launcher + " ,id^u42,auth_key^***"}));
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    const std::u16string text = m_boxes.Calls()[0].text;
    EXPECT_TRUE(text.starts_with(std::u16string(kFailureText) + u"\n" + c.cause))
        << platform::WideToNarrow(text);
    EXPECT_EQ(m_boxes.Calls()[0].caption, kFailureCaption);
    EXPECT_EQ(m_boxes.Calls()[0].type, 0u);
    EXPECT_EQ(platform::QuitRequested(), 16);
}

// The stream is a temporary that closes at the end of its statement, before the mode is set and
// before a test starts the file; Linux refuses to execute a file still open for writing.
void WriteLauncher(const fs::path& dir, const std::string& content, fs::perms perms) {
    fs::create_directories(dir);
    std::ofstream(dir / "sorvan_vkr_launch.exe", std::ios::binary) << content;
    fs::permissions(dir / "sorvan_vkr_launch.exe", perms);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartFailure,
    testing::Values(
        FailureCase{"missing file", [](const fs::path& d) { fs::create_directories(d); }, "p", 2,
                    u"找不到游戏启动器文件"},
        FailureCase{"missing directory", [](const fs::path&) {}, "no/such", 3,
                    u"游戏启动器所在的目录不存在"},
        FailureCase{"not runnable",
                    [](const fs::path& d) {
                        WriteLauncher(d, launchtest::RecorderScript(),
                                      fs::perms::owner_read | fs::perms::owner_write);
                    },
                    "p", 5, u"游戏启动器不是可执行的文件"},
        FailureCase{"directory under the name",
                    [](const fs::path& d) { fs::create_directories(d / "sorvan_vkr_launch.exe"); },
                    "p", 5, u"游戏启动器不是可执行的文件"},
        FailureCase{"fifo under the name",
                    [](const fs::path& d) {
                        // mkfifo does not create parents. Mode 0700 gives execute permission, so
                        // the kind of file is what fails. A failed ASSERT leaves only this lambda,
                        // not the test that called it.
                        fs::create_directories(d);
                        ASSERT_EQ(mkfifo((d / "sorvan_vkr_launch.exe").c_str(), 0700), 0);
                    },
                    "p", 5, u"游戏启动器不是可执行的文件"},
        FailureCase{"not a program",
                    [](const fs::path& d) {
                        // The explicit length keeps the NUL, which would otherwise end the content
                        // after seven bytes. The ELF beginning and the full owner permissions look
                        // right, but no whole program follows.
                        WriteLauncher(d, std::string("\177ELF\2\1\1\0garbage", 14),
                                      fs::perms::owner_all);
                    },
                    "p", 11, u"游戏启动器不是本系统能运行的程序"}),
    testsupport::CaseName{});

struct IncompleteCase : testsupport::NamedCase {
    const char16_t* argText;
};

class IncompleteLogin : public Launch, public testing::WithParamInterface<IncompleteCase> {};

TEST_P(IncompleteLogin, StartsNothingTellsThePlayerAndKeepsRunning) {
    // Once with the launcher present (no start), once missing (no download either).
    for (bool present : {true, false}) {
        if (present) launchtest::InstallRecorder(m_program.Path());
        if (!present) fs::remove(LauncherFile());
        // Both entry points are tried below and each must show one box, so the count of two needs
        // an empty start.
        m_boxes.Clear();
        SetLaunchArgs(GetParam().argText);
        StartGameLauncher(ProgramDir());
        RunLauncher(GetParam().argText, ProgramDir());

        ASSERT_EQ(m_boxes.Calls().size(), 2u);
        EXPECT_EQ(m_boxes.Calls()[0].caption, kFailureCaption);
        EXPECT_NE(m_boxes.Calls()[0].text, kFailureText);
    }
    // Checked after both rounds: the loop removes neither file, so a start in either round would
    // still show.
    EXPECT_FALSE(fs::exists(m_program / "args"));
    EXPECT_FALSE(fs::exists(Log()));
    EXPECT_EQ(m_cdn.TotalRequests(), 0);
    EXPECT_FALSE(platform::QuitRequested().has_value());
}

// None of these holds two non-empty parts, so id and auth_key cannot both be filled. The callback
// address has no comma and counts as one part, though it carries a code.
INSTANTIATE_TEST_SUITE_P(
    Table, IncompleteLogin,
    testing::Values(IncompleteCase{"empty", u""}, IncompleteCase{"only a comma", u","},
                    IncompleteCase{"no comma", u"no-comma"},
                    IncompleteCase{"one part among commas", u",,only,,"},
                    IncompleteCase{"code callback address",
                                   u"http://portal/plumo/codeCallback.htm?code=1"}),
    testsupport::CaseName{});

TEST_F(Launch, MissingLauncherIsDownloadedThenStarted) {
    // Padded so the body arrives in several chunks.
    const std::string body = launchtest::RecorderScript() + "# " + std::string(200000, 'x') + "\n";
    // At 16384 bytes a piece, more than 200000 bytes take at least 13 pieces. The padding is a
    // shell comment, so the script still runs and records.
    m_cdn.ServeSlow(testsupport::kLauncherObject, body, 16384, std::chrono::milliseconds(2));
    testsupport::ScopedEnv digest("VARNOSK_LAUNCHER_SHA256", testsupport::Sha256Hex(body).c_str());
    SetLaunchArgs(u"u42,T&7&x&S");
    StartGameLauncher(ProgramDir());

    EXPECT_EQ(testsupport::ReadFile(LauncherFile()), body);
    // HTTP brings no file mode, and the failure table shows that a script without execute
    // permission is not started, so the download must have set it.
    const auto args = RecordedArgs(m_program.Path());
    ASSERT_TRUE(args.has_value());
    EXPECT_EQ(*args, std::vector<std::string>{",id^u42,auth_key^T&7&x&S"});
    EXPECT_EQ(m_cdn.RequestCount(testsupport::kLauncherObject), 1);
    EXPECT_TRUE(m_boxes.Calls().empty());
    EXPECT_EQ(platform::QuitRequested(), 16);
}

// The flow's steps never wait inside themselves: the start returns while the launcher
// downloads, and its end is told once, after the launch.
TEST_F(Launch, AStartThatDownloadsReturnsAtOnceAndTellsItsEndOnce) {
    const std::string body = launchtest::RecorderScript() + "# " + std::string(100000, 'x') + "\n";
    m_cdn.ServeSlow(testsupport::kLauncherObject, body, 8192, std::chrono::milliseconds(20));
    testsupport::ScopedEnv digest("VARNOSK_LAUNCHER_SHA256", testsupport::Sha256Hex(body).c_str());
    m_flow.SetLaunchArgs(u"u42,T");
    int ends = 0;
    m_flow.StartGameLauncher(ProgramDir(), [&] { ++ends; });
    EXPECT_TRUE(m_flow.Running());
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(platform::QuitRequested().has_value());

    m_flow.Wait();
    EXPECT_FALSE(m_flow.Running());
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(RecordedArgs(m_program.Path()).has_value());
    EXPECT_EQ(platform::QuitRequested(), 16);
}

TEST_F(Launch, WithoutAWritableProgramDirectoryTheLauncherIsKeptInTheDataDirectory) {
    // A directory that is not there is as unwritable as a read-only one (which the
    // program tests show with a read-only mount).
    const fs::path programDir = m_program / "not-there";
    const std::string body = launchtest::RecorderScript();
    m_cdn.Serve(testsupport::kLauncherObject, body);
    testsupport::ScopedEnv digest("VARNOSK_LAUNCHER_SHA256", testsupport::Sha256Hex(body).c_str());
    SetLaunchArgs(u"u42,T");
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        // Without this the 16 from the first start would satisfy the check on the second.
        platform::ClearQuitRequest();
        fs::remove(m_dirs.DataDir() / "args");
        StartGameLauncher(platform::NarrowToWide(programDir.string()));
        const auto args = RecordedArgs(m_dirs.DataDir());
        ASSERT_TRUE(args.has_value());
        EXPECT_EQ(*args, std::vector<std::string>{",id^u42,auth_key^T"});
        EXPECT_EQ(platform::QuitRequested(), 16);
    }
    // Made on demand, private, and the second start found the launcher there.
    EXPECT_EQ(testsupport::PermissionBits(m_dirs.DataDir()), 0700u);
    EXPECT_EQ(testsupport::ReadFile(m_dirs.DataDir() / "sorvan_vkr_launch.exe"), body);
    EXPECT_EQ(m_cdn.RequestCount(testsupport::kLauncherObject), 1);
    EXPECT_FALSE(fs::exists(programDir));
    EXPECT_TRUE(m_boxes.Calls().empty());
}

TEST_F(Launch, RefusedDownloadKeepsThePortalAndALaterLoginTriesAgain) {
    const std::string body = launchtest::RecorderScript();
    testsupport::ScopedEnv digest("VARNOSK_LAUNCHER_SHA256", testsupport::Sha256Hex(body).c_str());
    m_cdn.ServeStatus(testsupport::kLauncherObject, 404);
    SetLaunchArgs(u"u42,T");
    StartGameLauncher(ProgramDir());
    // A refused download ends before any start: no file, no log entry, no box and no quit request.
    EXPECT_FALSE(fs::exists(LauncherFile()));
    EXPECT_FALSE(fs::exists(Log()));
    EXPECT_TRUE(m_boxes.Calls().empty());
    EXPECT_FALSE(platform::QuitRequested().has_value());

    m_cdn.Serve(testsupport::kLauncherObject, body);
    // The login text is not set again: it has to survive the failed attempt for this call to find
    // it.
    StartGameLauncher(ProgramDir());
    EXPECT_TRUE(RecordedArgs(m_program.Path()).has_value());
    EXPECT_EQ(m_cdn.RequestCount(testsupport::kLauncherObject), 2);
    EXPECT_EQ(platform::QuitRequested(), 16);
}

}  // namespace
