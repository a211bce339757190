// Where the program's own files go: the player's base directories, the private
// directories made in them, and the environment handed to the game launcher.

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "launch/FileLocations.h"
#include "platform/StartEnvironment.h"
#include "platform/TextConv.h"
#include "platform/UserDirs.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/UserDirs.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ScopedEnv;

TEST(UserDirs, BaseDirectoriesFollowXdgAndOtherwiseTheHome) {
    ScopedEnv home("HOME", "/home/player");
    const struct {
        const char* value;  // of XDG_DATA_HOME and XDG_STATE_HOME; null: unset
        const char* data;
        const char* state;
    } cases[] = {
        {"/srv/own", "/srv/own", "/srv/own"},
        {nullptr, "/home/player/.local/share", "/home/player/.local/state"},
        {"", "/home/player/.local/share", "/home/player/.local/state"},
        // Relative values are to be ignored: they would follow the working directory.
        {"relative/dir", "/home/player/.local/share", "/home/player/.local/state"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        ScopedEnv data("XDG_DATA_HOME", c.value);
        ScopedEnv state("XDG_STATE_HOME", c.value);
        EXPECT_EQ(platform::UserDataHome(), c.data);
        EXPECT_EQ(platform::UserStateHome(), c.state);
        EXPECT_EQ(launch::DataDir(), std::string(c.data) + "/varnosk");
        EXPECT_EQ(launch::StateDir(), std::string(c.state) + "/varnosk");
        EXPECT_EQ(launch::WinePrefix(), std::string(c.data) + "/varnosk/wine");
    }
}

TEST(UserDirs, WithoutHomeThePasswordDatabaseKnowsIt) {
    ScopedEnv home("HOME", nullptr);
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(platform::UserDataHome(), (fs::path(entry->pw_dir) / ".local/share").string());
}

TEST(UserDirs, PrivateDirectoriesAreMadeWithTheirParentsAndExistingOnesLeftAlone) {
    testsupport::TempDir dir;
    const mode_t old = umask(022);
    EXPECT_TRUE(platform::MakePrivateDirectory((dir / "a/b/c/").string()).Ok());
    umask(old);
    for (const char* made : {"a", "a/b", "a/b/c"})
        EXPECT_EQ(testsupport::PermissionBits(dir / made), 0700u) << made;

    fs::create_directory(dir / "open");
    fs::permissions(dir / "open", fs::perms(0755));
    EXPECT_TRUE(platform::MakePrivateDirectory((dir / "open").string()).Ok());
    EXPECT_EQ(testsupport::PermissionBits(dir / "open"), 0755u);

    std::ofstream(dir / "file") << "x";
    EXPECT_EQ(platform::MakePrivateDirectory((dir / "file").string()).Error().code, ENOTDIR);
    EXPECT_EQ(platform::MakePrivateDirectory((dir / "file/below").string()).Error().code, ENOTDIR);
}

TEST(FileLocations, LogsGoToThePrivateStateDirectoryMadeForThem) {
    testsupport::ScopedUserDirs dirs;
    EXPECT_EQ(launch::LogFilePath("log.txt"), dirs.Log("log.txt").string());
    EXPECT_EQ(testsupport::PermissionBits(dirs.StateDir()), 0700u);
    EXPECT_EQ(testsupport::PermissionBits(dirs.StateHome()), 0700u);
}

TEST(FileLocations, TheLauncherStaysInAWritableProgramDirectory) {
    testsupport::ScopedUserDirs dirs;
    testsupport::TempDir program;
    const std::u16string programDir = platform::NarrowToWide(program.Path().string());
    EXPECT_EQ(launch::LauncherDir(programDir), programDir);
    // Made only when a launcher is stored there.
    EXPECT_EQ(launch::LauncherDir(programDir + u"/missing"),
              platform::NarrowToWide(dirs.DataDir().string()));
    EXPECT_FALSE(fs::exists(dirs.DataDir()));
}

TEST(StartEnvironment, OverriddenVariablesComeBackAsTheyWere) {
    ScopedEnv set("VARNOSK_TEST_SET", "player's");
    ScopedEnv unset("VARNOSK_TEST_UNSET", nullptr);
    ScopedEnv other("VARNOSK_TEST_OTHER", "kept");
    platform::OverrideEnvironment("VARNOSK_TEST_SET", "ours");
    platform::OverrideEnvironment("VARNOSK_TEST_UNSET", "ours");
    // A second override does not make "ours" the original.
    platform::OverrideEnvironment("VARNOSK_TEST_SET", "ours again");
    EXPECT_STREQ(getenv("VARNOSK_TEST_SET"), "ours again");
    EXPECT_STREQ(getenv("VARNOSK_TEST_UNSET"), "ours");

    const std::vector<std::string> env = platform::StartEnvironment();
    EXPECT_EQ(std::count(env.begin(), env.end(), "VARNOSK_TEST_SET=player's"), 1);
    EXPECT_STREQ(platform::EnvironmentEntry(env, "VARNOSK_TEST_UNSET"), nullptr);
    EXPECT_STREQ(platform::EnvironmentEntry(env, "VARNOSK_TEST_OTHER"), "kept");
    EXPECT_STREQ(platform::EnvironmentEntry(env, "VARNOSK_TEST"), nullptr);

    // Taken back: only where the variable was unset before.
    platform::EndOverride("VARNOSK_TEST_UNSET");
    platform::EndOverride("VARNOSK_TEST_SET");
    EXPECT_EQ(getenv("VARNOSK_TEST_UNSET"), nullptr);
    EXPECT_STREQ(getenv("VARNOSK_TEST_SET"), "ours again");
    EXPECT_EQ(platform::StartEnvironment(), env);
}

TEST(StartEnvironment, EntriesAreReplacedByNameOrAdded) {
    std::vector<std::string> env{"A=1", "AB=2", "B="};
    platform::SetEnvironmentEntry(env, "A", "x=y");
    platform::SetEnvironmentEntry(env, "C", "");
    EXPECT_EQ(env, (std::vector<std::string>{"A=x=y", "AB=2", "B=", "C="}));
    EXPECT_STREQ(platform::EnvironmentEntry(env, "A"), "x=y");
    EXPECT_STREQ(platform::EnvironmentEntry(env, "B"), "");
    EXPECT_STREQ(platform::EnvironmentEntry(env, "ABC"), nullptr);
}

}  // namespace
