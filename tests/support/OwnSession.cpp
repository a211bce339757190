/*
 * Runs this test executable again under the with-x script, filtered to one test, and reports the
 * outcome as an exit code. The same function is called on both sides: the marker variable
 * identifies the inner run, which leaves a file as proof and returns nothing, so that the test
 * body goes on there.
 */
#include "support/OwnSession.h"

#include <spawn.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "support/Environment.h"
#include "support/TempDir.h"
#include "support/XSession.h"

namespace testsupport {
namespace {

constexpr char kMarker[] = "VARNOSK_TEST_OWN_SESSION";
constexpr char kRanFile[] = "VARNOSK_TEST_OWN_SESSION_RAN";

}  // namespace

std::optional<int> RerunInOwnSession(const std::string& test,
                                     const std::map<std::string, std::string>& env) {
    const char* marker = std::getenv(kMarker);
    // The marker must equal this test's name; one set for another test does not count as being
    // inside.
    if (marker != nullptr && marker == test) {
        // Tells the run outside that the test ran here (a filter that matched nothing
        // would end with 0 as well).
        if (const char* ran = std::getenv(kRanFile)) std::ofstream(ran) << test;
        return std::nullopt;
    }
    const TempDir dir;
    const std::string ranFile = (dir.Path() / "ran").string();
    std::map<std::string, std::optional<std::string>> changes(env.begin(), env.end());
    changes[kMarker] = test;
    changes[kRanFile] = ranFile;
    changes["DISPLAY"] = std::nullopt;
    ChildEnvironment childEnv(changes);

    std::string withX = VARNOSK_SOURCE_DIR "/scripts/with-x";
    // Resolved here because in the child the link would name the child's own program.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=" + test;
    char* args[] = {withX.data(), self.data(), filter.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, withX.c_str(), nullptr, nullptr, args, childEnv.Pointers()) != 0)
        return 127;
    const std::optional<int> code = WaitForExit(pid, std::chrono::seconds(150));
    if (!code) return 124;
    // Exit code 0 without the file becomes 125. A failure such as 1 is passed on unchanged,
    // whether or not the file exists.
    return *code == 0 && !std::filesystem::exists(ranFile) ? std::optional<int>(125) : code;
}

}  // namespace testsupport
