// Windows paths: the program's directory ends at its last backslash or slash and is spelt
// with forward slashes, as is the game launcher's path beside it.
#include <gtest/gtest.h>

#include "launch/GameLaunch.h"
#include "support/CaseName.h"

namespace {

struct DirCase : testsupport::NamedCase {
    const char16_t* path;
    const char16_t* dir;
};

class WindowsModuleDir : public testing::TestWithParam<DirCase> {};

TEST_P(WindowsModuleDir, IsTheTextBeforeTheLastSeparator) {
    EXPECT_EQ(launch::ModuleDirOf(GetParam().path), GetParam().dir);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowsModuleDir,
    testing::Values(DirCase{"backslashes", u"C:\\Program Files\\Varnosk\\varnosk.exe",
                            u"C:/Program Files/Varnosk"},
                    DirCase{"a slash last", u"C:\\Games/varnosk.exe", u"C:/Games"},
                    DirCase{"drive root", u"D:\\varnosk.exe", u"D:"},
                    DirCase{"network share", u"\\\\host\\share\\varnosk.exe", u"//host/share"},
                    DirCase{"no separator", u"varnosk.exe", u""}),
    testsupport::CaseName{});

TEST(WindowsLauncherPath, NamesTheLauncherWithForwardSlashes) {
    EXPECT_EQ(launch::LauncherPath(u"C:\\Games\\Varnosk"),
              u"C:/Games/Varnosk/sorvan_vkr_launch.exe");
}

}  // namespace
