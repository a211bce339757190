#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "LaunchTestSupport.h"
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
    std::ofstream(file) << "kept\n";
    {
        platform::TextLog log(file.string());
        log.WriteLine("one");
        // On disk before the log is closed.
        EXPECT_EQ(testsupport::ReadFile(file), "kept\none\n");
        log.WriteLine("two\nthree\r");
    }
    platform::TextLog(file.string()).WriteLine("");
    EXPECT_EQ(testsupport::ReadFile(file), "kept\none\ntwo\\nthree\\r\n\n");
}

TEST(TextLog, UnopenableLogWritesNothingQuietly) {
    testsupport::TempDir dir;
    platform::TextLog log((dir / "no/such/dir/log.txt").string());
    EXPECT_FALSE(log.IsOpen());
    log.WriteLine("lost");
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

// Run again from a deep directory (see below) to show that long paths come back whole.
TEST(ModulePath, IsTheWholeProgramPath) {
    setlocale(LC_ALL, "C.UTF-8");
    const std::string path = platform::WideToNarrow(platform::GetModuleFileNameW());
    EXPECT_EQ(path, fs::read_symlink("/proc/self/exe").string());
    if (const char* expected = std::getenv("VARNOSK_EXPECT_PROGRAM")) {
        EXPECT_EQ(path, expected);
    }
}

TEST(ModulePath, PathsLongerThan260CharactersAreNotCut) {
    testsupport::TempDir dir;
    fs::path deep = dir.Path();
    for (int i = 0; i < 8; ++i) deep /= std::string(40, static_cast<char>('a' + i));
    fs::create_directories(deep);
    const fs::path copy = deep / "integration_tests";
    fs::copy_file(fs::read_symlink("/proc/self/exe"), copy);
    ASSERT_GT(copy.string().size(), 300u);

    const std::string command = "VARNOSK_EXPECT_PROGRAM='" + copy.string() + "' '" + copy.string() +
                                "' --gtest_filter=ModulePath.IsTheWholeProgramPath >/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
}

}  // namespace
