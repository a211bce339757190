// The Win32 backend of the services the launch uses: files, the atomic replace, the
// per-user places, the program's own path and the process start.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/ExitStatus.h"
#include "platform/ModulePath.h"
#include "platform/PathAccess.h"
#include "platform/Process.h"
#include "platform/ProgramSearch.h"
#include "platform/ReadOnlyFile.h"
#include "platform/StartEnvironment.h"
#include "platform/TextLog.h"
#include "platform/UserDirs.h"

namespace {

namespace fs = std::filesystem;

// A directory of the test's own under %TEMP%, removed with it.
class Win32Services : public testing::Test {
protected:
    // The name joins the test's name and the process id, so tests and parallel runs don't share a
    // directory. The first remove_all clears what an earlier process with the same id may have
    // left.
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::temp_directory_path() / ("varnosk-" + std::string(info->name()) + "-" +
                                             std::to_string(GetCurrentProcessId()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        // With an error code remove_all doesn't throw, so a file that can't be deleted yet doesn't
        // turn a passed test into a failed one.
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Finds the names that begin with a dot, the target's name and another dot, as in
    // ".launch.exe.AbC123"; rfind from position 0 matches only at the start.
    std::vector<std::string> Temporaries(const std::string& name) const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            const std::string file = entry.path().filename().string();
            if (file.rfind("." + name + ".", 0) == 0) found.push_back(file);
        }
        return found;
    }
    // Sets the last write time two minutes back. Only FILE_WRITE_ATTRIBUTES is asked for, which
    // Windows doesn't check against share modes, so this also works on a temporary its AtomicFile
    // still holds open.
    static void MakeOld(const std::string& path) {
        const HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        FILETIME now{};
        GetSystemTimeAsFileTime(&now);
        // The two halves are joined into 64 bits so that the subtraction can borrow from the high
        // one. FILETIME counts 100 ns steps: 120 s are 1,200,000,000 of them.
        ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
        t.QuadPart -= 120ull * 10'000'000;  // two minutes ago
        const FILETIME old{t.LowPart, t.HighPart};
        EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &old));
        CloseHandle(file);
    }

    fs::path m_dir;
};

TEST_F(Win32Services, AtomicFileReplacesTheTargetOnlyOnCommit) {
    const std::string target = Path("launch.exe");
    std::ofstream(target, std::ios::binary) << "old";
    platform::AtomicFile file(target);
    ASSERT_TRUE(file.Open().Ok());
    const std::vector<std::string> temporaries = Temporaries("launch.exe");
    ASSERT_EQ(temporaries.size(), 1u);
    // The prefix has 12 characters and the random part 6, so 18 in all. The clean-up of stale
    // temporaries goes by the same shape.
    EXPECT_EQ(temporaries[0].size(), std::string(".launch.exe.").size() + 6);
    EXPECT_TRUE(file.Write("new ", 4).Ok());
    EXPECT_TRUE(file.Write("body", 4).Ok());
    // Both writes went to the temporary, so a reader of the target still gets the old content
    // whole.
    EXPECT_EQ(Read(target), "old");
    // Nobody deletes it under its owner.
    EXPECT_FALSE(DeleteFileA(file.TempPath().c_str()));
    ASSERT_TRUE(file.FreeSpace().has_value());
    EXPECT_GT(*file.FreeSpace(), 0u);
    EXPECT_EQ(file.Directory(), m_dir.string());

    // Commit puts the temporary in the target's place and ends the ownership: no temporary remains
    // and the file counts as closed.
    EXPECT_TRUE(file.Commit(0755).Ok());
    EXPECT_EQ(Read(target), "new body");
    EXPECT_TRUE(Temporaries("launch.exe").empty());
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(Win32Services, AtomicFileDiscardsAndLeavesNothing) {
    const std::string target = Path("launch.exe");
    {
        // Commit is never called in this scope, so the destructor has to remove the temporary.
        platform::AtomicFile file(target);
        ASSERT_TRUE(file.Open().Ok());
        ASSERT_TRUE(file.Write("part", 4).Ok());
        ASSERT_TRUE(file.Open().Ok());  // again: the first one goes
        EXPECT_EQ(Temporaries("launch.exe").size(), 1u);
    }
    EXPECT_TRUE(Temporaries("launch.exe").empty());
    EXPECT_FALSE(fs::exists(target));

    // The temporary is made beside the target, so a directory that doesn't exist already fails at
    // Open.
    platform::AtomicFile missing(Path("no-such-dir\\launch.exe"));
    EXPECT_FALSE(missing.Open().Ok());
    EXPECT_FALSE(missing.IsOpen());
}

// Four temporaries, of which just one meets all the conditions for removal: stale is old, has six
// characters at its end and no owner. held is old but open, young was written just now, and other
// is old but ends in eight characters.
TEST_F(Win32Services, OnlyStaleTemporariesOfNoRunningOwnerAreRemoved) {
    const std::string target = Path("launch.exe");
    platform::AtomicFile held(target);
    ASSERT_TRUE(held.Open().Ok());
    MakeOld(held.TempPath());
    const std::string stale = Path(".launch.exe.AbC123");
    const std::string young = Path(".launch.exe.xyz789");
    const std::string other = Path(".launch.exe.toolong1");
    // Each stream is closed at the end of its statement, before MakeOld runs; a write flushed
    // later would set the time back to now.
    for (const std::string& path : {stale, young, other}) std::ofstream(path) << "x";
    MakeOld(stale);
    MakeOld(other);

    platform::RemoveStaleTemporaries(target);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(young));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::exists(held.TempPath()));
}

TEST_F(Win32Services, ReadOnlyFileReadsRegularFilesOnly) {
    const std::string path = Path("data.bin");
    std::ofstream(path, std::ios::binary) << "MZ0123456789";
    const platform::ReadOnlyFile file(path);
    char buffer[4] = {};
    // The file has 12 bytes. Four from offset 2 are "0123"; four from offset 10 would need two
    // more than there are, and a short read counts as a failure.
    ASSERT_TRUE(file.ReadAt(2, buffer, 4));
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_FALSE(file.ReadAt(10, buffer, 4));  // past the end
    // The constructor reports nothing, so a directory, a missing file and a device all show up as
    // a failed ReadAt.
    EXPECT_FALSE(platform::ReadOnlyFile(m_dir.string()).ReadAt(0, buffer, 1));
    EXPECT_FALSE(platform::ReadOnlyFile(Path("missing")).ReadAt(0, buffer, 1));
    EXPECT_FALSE(platform::ReadOnlyFile("NUL").ReadAt(0, buffer, 1));
}

TEST_F(Win32Services, PathsAndPlaces) {
    EXPECT_TRUE(platform::PathExists(m_dir.string()));
    EXPECT_FALSE(platform::PathExists(Path("missing")));
    EXPECT_TRUE(platform::CanCreateFilesIn(m_dir.string()));
    EXPECT_FALSE(platform::CanCreateFilesIn(Path("missing")));
    EXPECT_TRUE(fs::is_empty(m_dir));  // the probe is gone

    char local[MAX_PATH] = {};
    ASSERT_GT(GetEnvironmentVariableA("LOCALAPPDATA", local, MAX_PATH), 0u);
    // Windows gets one place for both: data and state go to the local, non-roaming application
    // data.
    EXPECT_EQ(platform::UserDataHome(), local);
    EXPECT_EQ(platform::UserStateHome(), local);

    // Both separators are used on purpose, and neither a nor b exists yet, so the whole chain has
    // to be made.
    const std::string nested = Path("a\\b/c");
    EXPECT_TRUE(platform::MakePrivateDirectory(nested).Ok());
    EXPECT_TRUE(fs::is_directory(nested));
    // A directory that is already there is a success, but a plain file in its place, as below, is
    // not.
    EXPECT_TRUE(platform::MakePrivateDirectory(nested).Ok());
    std::ofstream(Path("file")) << "x";
    EXPECT_FALSE(platform::MakePrivateDirectory(Path("file")).Ok());

    const std::u16string self = platform::GetModuleFileNameW();
    // The leading backslash in the suffix shows that a path comes back and not just the program's
    // name.
    EXPECT_TRUE(self.ends_with(u"\\integration_tests.exe")) << fs::path(self).string();
}

// Binary mode leaves a carriage return in its line, so one written by mistake would fail the
// comparison. A file that can't be opened gives no lines.
std::vector<std::string> Lines(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(Win32Services, TextLogAppendsAndMovesAFullFileAside) {
    const std::string file = Path("log.txt");
    const std::string old = Path("log.txt.1");
    std::ofstream(old) << "oldest\n";
    {
        platform::TextLog log(file, 100);
        ASSERT_TRUE(log.IsOpen());
        // Line breaks inside a message are written as the characters \r and \n, so one call stays
        // one line. With its newline this one takes 7 bytes, which the sizes below build on.
        log.WriteLine("a\r\nb");
        EXPECT_EQ(Read(file), "a\\r\\nb\n");  // on disk before the log closes
    }
    // Two writers of one file: the one whose file the other moved follows it.
    platform::TextLog first(file, 100);
    platform::TextLog second(file, 100);
    // Now 7 + 41 = 48 bytes are in the file, and 89 after the next line; a third line of 41 would
    // make 130, over the limit of 100.
    first.WriteLine(std::string(40, 'd'));
    second.WriteLine(std::string(40, 'e'));  // 7 + 41 + 41 bytes
    first.WriteLine(std::string(40, 'f'));   // would pass 100: moves the three aside
    // second opened the file before first moved it, so it has to notice the move; otherwise its
    // line would end up in log.txt.1.
    second.WriteLine(std::string(10, 'g'));
    // "oldest" is gone: the move replaces an earlier log.txt.1, so a single old file is kept.
    EXPECT_EQ(Lines(old),
              (std::vector<std::string>{"a\\r\\nb", std::string(40, 'd'), std::string(40, 'e')}));
    EXPECT_EQ(Lines(file), (std::vector<std::string>{std::string(40, 'f'), std::string(10, 'g')}));

    platform::TextLog lost(Path("no\\such\\dir\\log.txt"));
    EXPECT_FALSE(lost.IsOpen());
    // With no file open the call has nowhere to write and merely has to return.
    lost.WriteLine("lost");
}

// The recorder's report: its argv lines and the probe variable.
std::vector<std::string> RecordedLines(const std::string& file) {
    // The recorder writes one word a line, so an empty word comes back as an empty line and a word
    // with a newline in it could not be told from two.
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Built beside the tests.
std::string RecorderPath() {
    return (fs::path(platform::GetModuleFileNameW()).parent_path() / "argv_recorder.exe").string();
}

// Waits up to 200 times 25 ms, five seconds, for a file that has content. The file exists before
// the recorder has written to it, hence the look at its size and the further 50 ms for the rest.
bool WaitForFile(const std::string& path) {
    for (int i = 0; i < 200; ++i) {
        if (fs::exists(path) && fs::file_size(path) > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

TEST_F(Win32Services, StartProcessPassesEveryWordExactly) {
    const std::string record = Path("record.txt");
    const std::string recorder = RecorderPath();
    // Windows hands a program one command line, which its C runtime splits again. These are the
    // words that get lost or changed if the quoting is wrong: the empty one, those with blanks,
    // tabs or quotes, and backslashes at the end or right before a quote.
    const std::vector<std::string> argv = {recorder,
                                           "plain",
                                           "two words",
                                           "",
                                           "a\"quote",
                                           "back\\slash",
                                           "trailing\\",
                                           "\\\\server\\\"x\\\\",
                                           "id=1,auth_key=k&server_id=2",
                                           "tab\there"};
    const platform::StartResult started =
        platform::StartProcess(recorder, argv, {"VARNOSK_RECORD=" + record, "VARNOSK_PROBE=given"});
    ASSERT_GT(started.code, platform::kStartHighestFailure);
    EXPECT_GT(started.pid, 0);
    ASSERT_TRUE(WaitForFile(record));
    // The recorder writes its argv from index 0, so the list begins with its own path, and the
    // probe line follows the last word.
    std::vector<std::string> expected(argv.begin(), argv.end());
    expected.push_back("probe=given");
    EXPECT_EQ(RecordedLines(record), expected);
}

TEST_F(Win32Services, StartFailuresHaveTheirCodes) {
    const std::string notAProgram = Path("text.exe");
    std::ofstream(notAProgram) << "not a program";
    struct Case {
        std::string program;
        unsigned code;
    };
    // A missing file and a missing directory have codes of their own, and a file that exists but
    // holds plain text is a third case.
    const Case cases[] = {
        {Path("missing.exe"), platform::kStartFileNotFound},
        {Path("missing-dir\\launch.exe"), platform::kStartPathNotFound},
        {notAProgram, platform::kStartBadFormat},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::WinExec(c.program, {c.program}, {}), c.code) << c.program;
}

TEST_F(Win32Services, ProgramsAreFoundInPathsAbsoluteDirectoriesOnly) {
    fs::create_directories(m_dir / "bin");
    std::ofstream(Path("bin\\tool.exe")) << "MZ";
    std::ofstream(Path("tool.exe")) << "MZ";  // in the current directory: never found
    // Put back at the end because the directory is the process's: later tests would run in m_dir,
    // and Windows doesn't delete a directory that is some process's current one, so TearDown would
    // leave it behind.
    const fs::path saved = fs::current_path();
    fs::current_path(m_dir);
    // Holds the longest value Windows allows for a variable, 32,767 characters, and its
    // terminator.
    char old[32768] = {};
    const DWORD had = GetEnvironmentVariableA("PATH", old, sizeof old);
    // Three entries: a relative one, an empty one and an absolute one. From here the relative
    // "bin" names the same directory as the last, so the full path in the result shows which entry
    // was used.
    SetEnvironmentVariableA("PATH", ("bin;;" + Path("bin")).c_str());
    EXPECT_EQ(platform::FindProgram("tool"), Path("bin\\tool.exe"));
    EXPECT_EQ(platform::FindProgram("tool.exe"), Path("bin\\tool.exe"));
    // bin\tool.exe can be reached from the current directory, yet a relative entry alone finds
    // nothing.
    SetEnvironmentVariableA("PATH", "bin");
    EXPECT_FALSE(platform::FindProgram("tool").has_value());
    // A name that already has a directory comes back as it is, without a search or a check that
    // the file exists.
    EXPECT_EQ(platform::FindProgram("C:\\x\\tool.exe"), "C:\\x\\tool.exe");
    EXPECT_FALSE(platform::FindProgram("").has_value());
    // A null value removes the variable, which is how a PATH that wasn't set before is restored.
    SetEnvironmentVariableA("PATH", had > 0 ? old : nullptr);
    fs::current_path(saved);
}

TEST(StartEnvironment, StartedProgramsGetThePlayersValuesBack) {
    SetEnvironmentVariableA("VARNOSK_KEPT", "player's");
    platform::OverrideEnvironment("VARNOSK_KEPT", "ours");
    platform::OverrideEnvironment("VARNOSK_ADDED", "ours");
    char now[64] = {};
    GetEnvironmentVariableA("VARNOSK_KEPT", now, sizeof now);
    EXPECT_STREQ(now, "ours");
    // The C runtime keeps its own copy of the environment, which SetEnvironmentVariableA doesn't
    // touch, so an override has to reach both.
    EXPECT_STREQ(std::getenv("VARNOSK_KEPT"), "ours");
    const std::vector<std::string> start = platform::StartEnvironment();
    EXPECT_STREQ(platform::EnvironmentEntry(start, "VARNOSK_KEPT"), "player's");
    // The player had no such variable, so the entry must be missing altogether and not merely
    // empty.
    EXPECT_EQ(platform::EnvironmentEntry(start, "VARNOSK_ADDED"), nullptr);
    // Windows keeps the current directory of each drive in hidden variables whose names begin with
    // an equals sign; they are not passed on.
    EXPECT_EQ(platform::EnvironmentEntry(start, "=C:"), nullptr);
    platform::EndOverride("VARNOSK_ADDED");
    EXPECT_EQ(GetEnvironmentVariableA("VARNOSK_ADDED", now, sizeof now), 0u);

    // Names know no case here.
    std::vector<std::string> entries = {"Path=C:\\a"};
    // The existing entry is replaced, not joined by a second one, and takes the spelling of the
    // new name: "Path" becomes "PATH".
    platform::SetEnvironmentEntry(entries, "PATH", "C:\\b");
    EXPECT_EQ(entries, std::vector<std::string>{"PATH=C:\\b"});
    EXPECT_STREQ(platform::EnvironmentEntry(entries, "path"), "C:\\b");
}

TEST(ExitStatus, AnUnhandledExceptionCountsAsASignal) {
    EXPECT_TRUE(platform::DecodeWaitStatus(0).Succeeded());
    const platform::ExitStatus failed = platform::DecodeWaitStatus(3);
    EXPECT_FALSE(failed.signalled);
    EXPECT_EQ(failed.number, 3);
    // Too large for an int, the value turns negative in the cast. Decoding has to tell it from an
    // ordinary exit code such as the 3 above, which is a failure but no signal.
    const platform::ExitStatus crashed = platform::DecodeWaitStatus(static_cast<int>(0xC0000005u));
    EXPECT_TRUE(crashed.signalled);
    EXPECT_FALSE(crashed.Succeeded());
}

}  // namespace
