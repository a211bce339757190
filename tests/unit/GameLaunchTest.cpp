/*
 * Checks how the launcher finds its own directory and the game launcher's path in it, and how the
 * launch arguments are stored as narrow text. The directory is tested both as pure text handling
 * and against the running test program.
 */
#include <clocale>
#include <filesystem>
#include <ostream>

#include <gtest/gtest.h>

#include "app/LoginApp.h"
#include "launch/GameLaunch.h"
#include "platform/TextConv.h"
#include "support/CaseName.h"
#include "ui/LaunchFlow.h"

namespace {

struct DirCase : testsupport::NamedCase {
    const char16_t* path;
    const char16_t* dir;
};

class ModuleDir : public testing::TestWithParam<DirCase> {};

TEST_P(ModuleDir, IsTheTextBeforeTheLastSlash) {
    EXPECT_EQ(launch::ModuleDirOf(GetParam().path), GetParam().dir);
}

// A program directly under the root and a bare name both give empty text, so the result alone
// can't tell them apart. A trailing slash loses just itself.
INSTANTIATE_TEST_SUITE_P(
    Table, ModuleDir,
    testing::Values(DirCase{"directory with a space", u"/opt/My Game/varnosk", u"/opt/My Game"},
                    DirCase{"root", u"/varnosk", u""}, DirCase{"no slash", u"varnosk", u""},
                    DirCase{"trailing slash", u"/a/b/", u"/a/b"},
                    // A backslash is a name character here.
                    DirCase{"backslash in a name", u"/games/a\\b/varnosk", u"/games/a\\b"}),
    testsupport::CaseName{});

TEST(ModuleDir, IsTheRunningProgramsDirectory) {
    setlocale(LC_ALL, "C.UTF-8");
    // On Linux this link leads to the running program's file, which gives an expected path
    // independent of the code under test.
    const auto exe = std::filesystem::canonical("/proc/self/exe");
    EXPECT_EQ(platform::WideToNarrow(GetModuleDir()), exe.parent_path().string());
    EXPECT_EQ(platform::WideToNarrow(launch::LauncherPath(GetModuleDir())),
              (exe.parent_path() / "sorvan_vkr_launch.exe").string());
}

TEST(LaunchArgs, EachStoreReplacesTheWholeText) {
    setlocale(LC_ALL, "C.UTF-8");
    LaunchFlow flow(theApp.m_launchArgs);
    flow.SetLaunchArgs(u"u42,令牌&7");
    // The flow writes through to the application's own string. Each of the two Chinese characters
    // takes three bytes in UTF-8.
    EXPECT_EQ(theApp.m_launchArgs, "u42,\xE4\xBB\xA4\xE7\x89\x8C&7");
    // A shorter text comes second, so anything left over from the first would show.
    flow.SetLaunchArgs(u"x");
    EXPECT_EQ(theApp.m_launchArgs, "x");
}

}  // namespace
