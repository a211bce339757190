// A program started for the player gets the environment this program was started with:
// the variables the program overrides for itself and its libraries come back as they were.

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/Process.h"
#include "platform/StartEnvironment.h"
#include "support/Files.h"
#include "support/TempDir.h"

TEST(StartEnvironment, AStartedProgramGetsTheVariablesAsTheyWereBeforeTheOverrides) {
    setenv("VARNOSK_TEST_WAS_SET", "player's", 1);
    unsetenv("VARNOSK_TEST_WAS_UNSET");
    setenv("VARNOSK_TEST_UNTOUCHED", "kept", 1);
    platform::OverrideEnvironment("VARNOSK_TEST_WAS_SET", "program's");
    platform::OverrideEnvironment("VARNOSK_TEST_WAS_UNSET", "program's");
    // A second override keeps the first one's record of the original.
    platform::OverrideEnvironment("VARNOSK_TEST_WAS_SET", "program's again");
    ASSERT_STREQ(std::getenv("VARNOSK_TEST_WAS_SET"), "program's again");

    const testsupport::TempDir dir;
    const std::filesystem::path out = dir.Path() / "env.txt";
    const std::string script = "env > '" + out.string() + ".part' && mv '" + out.string() +
                               ".part' '" + out.string() + "'";
    const platform::StartResult started =
        platform::StartProcess("/bin/sh", {"/bin/sh", "-c", script});
    ASSERT_EQ(started.code, platform::kStartSucceeded);
    // The main loop reaps the child.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(out) && std::chrono::steady_clock::now() < deadline)
        g_main_context_iteration(nullptr, FALSE);
    ASSERT_TRUE(std::filesystem::exists(out));

    const std::vector<std::string> env = testsupport::ReadLines(out);
    const auto has = [&](const char* line) {
        return std::find(env.begin(), env.end(), line) != env.end();
    };
    EXPECT_TRUE(has("VARNOSK_TEST_WAS_SET=player's"));
    EXPECT_TRUE(has("VARNOSK_TEST_UNTOUCHED=kept"));
    for (const std::string& line : env) {
        EXPECT_NE(line.rfind("VARNOSK_TEST_WAS_UNSET=", 0), 0u) << line;
        EXPECT_EQ(line.find("program's"), std::string::npos) << line;
    }
}
