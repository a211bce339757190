#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "LaunchTestSupport.h"
#include "platform/AtomicFile.h"
#include "platform/ModulePath.h"
#include "platform/TextConv.h"
#include "platform/TextLog.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(TextLog, AppendsFlushedLines) {
    testsupport::TempDir dir;
    const fs::path file = dir / "log.txt";
    // A line already there shows that opening the log appends to the file and does not empty it.
    std::ofstream(file) << "kept\n";
    {
        platform::TextLog log(file.string());
        log.WriteLine("one");
        // On disk before the log is closed.
        EXPECT_EQ(testsupport::ReadFile(file), "kept\none\n");
        // Line ends inside the text are written as escapes, so one call makes one line in the
        // file.
        log.WriteLine("two\nthree\r");
    }
    platform::TextLog(file.string()).WriteLine("");
    EXPECT_EQ(testsupport::ReadFile(file), "kept\none\ntwo\\nthree\\r\n\n");
}

TEST(TextLog, ControlCharactersAreEscapedAndLongValuesCut) {
    testsupport::TempDir dir;
    const fs::path file = dir / "log.txt";
    platform::TextLog log(file.string());
    // The literal is split after \x07 because a hex escape takes every hex digit that follows:
    // joined, \x07a would be the single character z.
    constexpr char kControls[] =
        "\x1b[2J\x07"
        "a\tb\0c\x7f";
    // The length is given because the text has a NUL inside, where a plain conversion would stop;
    // the minus one drops the closing NUL.
    log.WriteLine(std::string(kControls, sizeof kControls - 1));
    // 7 << 20 is 7340032, the full length that the cut line reports.
    const std::string big(7 << 20, 'x');
    log.WriteLine(big);
    const std::vector<std::string> lines = testsupport::ReadLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "\\x1B[2J\\x07a\\tb\\x00c\\x7F");
    EXPECT_EQ(lines[1],
              std::string(platform::kMaxLoggedBytes, 'x') + " [cut, 7340032 bytes in all]");
}

// Read back exactly: a written backslash is not the start of an escape, and the C1
// controls of UTF-8 (CSI, OSC...) are escaped as their two bytes; other text is kept.
TEST(TextLog, EscapingIsReversible) {
    const struct {
        const char* line;
        const char* record;
    } cases[] = {
        {"a\\nb", "a\\\\nb\n"},  // a backslash and an n are not a line feed
        {"a\nb", "a\\nb\n"},
        {"\\x41", "\\\\x41\n"},
        {"\xC2\x9B"
         "31m\xC2\x9D"
         "0;t\xC2\x85",
         "\\xC2\\x9B31m\\xC2\\x9D0;t\\xC2\\x85\n"},
        {"\xC2\x80\xC2\x9F\xC2\xA0\xC2", "\\xC2\\x80\\xC2\\x9F\xC2\xA0\xC2\n"},
        {"瓦诺斯克 é", "瓦诺斯克 é\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::LogRecord(c.line), c.record) << c.line;
}

TEST(TextLog, AFileAboutToPassItsCapIsMovedAside) {
    testsupport::TempDir dir;
    const fs::path file = dir / "log.txt";
    const fs::path old = dir / "log.txt.1";
    std::ofstream(old) << "oldest\n";
    {
        platform::TextLog log(file.string(), 100);
        for (int i = 0; i < 3; ++i) log.WriteLine(std::string(40, static_cast<char>('a' + i)));
    }
    // Two lines of 41 bytes fit under 100; the third moves them aside, replacing the oldest.
    EXPECT_EQ(testsupport::ReadLines(old),
              (std::vector<std::string>{std::string(40, 'a'), std::string(40, 'b')}));
    EXPECT_EQ(testsupport::ReadLines(file), std::vector<std::string>{std::string(40, 'c')});

    // A writer whose file another one has moved meanwhile follows it to the new one.
    platform::TextLog first(file.string(), 100);
    platform::TextLog second(file.string(), 100);
    first.WriteLine(std::string(40, 'd'));   // 82 bytes now
    second.WriteLine(std::string(40, 'e'));  // moves c and d aside
    first.WriteLine(std::string(10, 'f'));
    EXPECT_EQ(testsupport::ReadLines(old),
              (std::vector<std::string>{std::string(40, 'c'), std::string(40, 'd')}));
    EXPECT_EQ(testsupport::ReadLines(file),
              (std::vector<std::string>{std::string(40, 'e'), std::string(10, 'f')}));

    // The file it follows to may itself be full by then: the cap holds for it too.
    second.WriteLine(std::string(40, 'g'));  // 93 bytes
    second.WriteLine(std::string(40, 'h'));  // moves e, f and g aside
    second.WriteLine(std::string(40, 'j'));  // 82 bytes
    first.WriteLine(std::string(40, 'i'));   // follows, and moves h and j aside
    EXPECT_EQ(testsupport::ReadLines(old),
              (std::vector<std::string>{std::string(40, 'h'), std::string(40, 'j')}));
    EXPECT_EQ(testsupport::ReadLines(file), std::vector<std::string>{std::string(40, 'i')});
}

TEST(TextLog, UnopenableLogWritesNothingQuietly) {
    testsupport::TempDir dir;
    platform::TextLog log((dir / "no/such/dir/log.txt").string());
    EXPECT_FALSE(log.IsOpen());
    log.WriteLine("lost");
    // The missing parent directories are not created either.
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

// A killed program leaves its temporary file; the next one that writes the same target
// removes it, and nothing else.
TEST(AtomicFile, OpenRemovesOnlyStaleTemporariesOfItsTarget) {
    testsupport::TempDir dir;
    const auto place = [&](const std::string& name, bool old) {
        const fs::path path = dir / name;
        std::ofstream(path) << "x";
        if (old)
            fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(5));
        return path;
    };
    const fs::path target = dir / "sorvan_vkr_launch.exe";
    const fs::path stale = place(".sorvan_vkr_launch.exe.Ab12Cd", true);
    const std::vector<fs::path> kept = {
        place(".sorvan_vkr_launch.exe.Ef34Gh", false),  // too recent to judge
        place(".sorvan_vkr_launch.exe.Ab12C", true),    // not the pattern
        place(".sorvan_vkr_launch.exe.Ab12C-", true),   //
        place(".other.exe.Ab12Cd", true),               // another target's
        place("sorvan_vkr_launch.exe.Ab12Cd", true),    //
    };
    fs::create_directory(dir / ".sorvan_vkr_launch.exe.Dir123");
    fs::create_symlink(stale, dir / ".sorvan_vkr_launch.exe.Link12");
    fs::last_write_time(dir / ".sorvan_vkr_launch.exe.Dir123",
                        fs::file_time_type::clock::now() - std::chrono::minutes(5));

    // An owner still running holds its file locked, whatever its age.
    platform::AtomicFile running(target.string());
    ASSERT_TRUE(running.Open().Ok());
    fs::last_write_time(running.TempPath(),
                        fs::file_time_type::clock::now() - std::chrono::minutes(5));

    platform::AtomicFile next(target.string());
    ASSERT_TRUE(next.Open().Ok());
    EXPECT_FALSE(fs::exists(stale));
    for (const fs::path& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
    EXPECT_TRUE(fs::is_directory(dir / ".sorvan_vkr_launch.exe.Dir123"));
    EXPECT_TRUE(fs::is_symlink(dir / ".sorvan_vkr_launch.exe.Link12"));
    EXPECT_TRUE(fs::exists(running.TempPath()));
    EXPECT_TRUE(fs::exists(next.TempPath()));
}

// Run again from a deep directory (see below) to show that long paths come back whole.
TEST(ModulePath, IsTheWholeProgramPath) {
    setlocale(LC_ALL, "C.UTF-8");
    const std::string path = platform::WideToNarrow(platform::GetModuleFileNameW());
    EXPECT_EQ(path, fs::read_symlink("/proc/self/exe").string());
    // The next test sets this for the copy it starts, which must then find its own deep path.
    if (const char* expected = std::getenv("VARNOSK_EXPECT_PROGRAM")) {
        EXPECT_EQ(path, expected);
    }
}

TEST(ModulePath, PathsLongerThan260CharactersAreNotCut) {
    testsupport::TempDir dir;
    fs::path deep = dir.Path();
    // Eight names of 40 characters with their slashes add 328 characters to the temporary
    // directory's path.
    for (int i = 0; i < 8; ++i) deep /= std::string(40, static_cast<char>('a' + i));
    fs::create_directories(deep);
    const fs::path copy = deep / "integration_tests";
    fs::copy_file(fs::read_symlink("/proc/self/exe"), copy);
    ASSERT_GT(copy.string().size(), 300u);

    // Without the filter the copy would run this test too and start further copies without end.
    const std::string command = "VARNOSK_EXPECT_PROGRAM='" + copy.string() + "' '" + copy.string() +
                                "' --gtest_filter=ModulePath.IsTheWholeProgramPath >/dev/null";
    // system returns a wait status rather than an exit code, so it is taken apart before the
    // comparison.
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
}

}  // namespace
