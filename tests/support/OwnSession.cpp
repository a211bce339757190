/*
 * Runs a test a second time in a child process under a session script and hands back the outcome
 * as an exit code. Both public functions only choose the script and its variables for Rerun, which
 * is reached twice: first in the outer process, which spawns and waits, then in the child, where
 * the marker variable makes it return nothing so that the test body goes on.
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

// Runs the test again through the session script (and its arguments) unless this is that run.
std::optional<int> Rerun(const std::string& test, const std::map<std::string, std::string>& env,
                         std::vector<std::string> session) {
    const char* marker = std::getenv(kMarker);
    if (marker != nullptr && marker == test) {
        // Tells the run outside that the test ran here (a filter that matched nothing
        // would end with 0 as well).
        if (const char* ran = std::getenv(kRanFile)) std::ofstream(ran) << test;
        return std::nullopt;
    }
    const TempDir dir;
    const std::string ranFile = (dir.Path() / "ran").string();
    std::map<std::string, std::optional<std::string>> changes(env.begin(), env.end());
    // Set after env is copied in, so these three win over entries of the same name from the
    // caller.
    changes[kMarker] = test;
    changes[kRanFile] = ranFile;
    changes["DISPLAY"] = std::nullopt;
    ChildEnvironment childEnv(changes);

    session.push_back(std::filesystem::read_symlink("/proc/self/exe").string());
    session.push_back("--gtest_filter=" + test);
    // args points into the strings of session, so session must not change from here until the
    // spawn.
    std::vector<char*> args;
    for (std::string& arg : session) args.push_back(arg.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), childEnv.Pointers()) != 0)
        return 127;
    const std::optional<int> code = WaitForExit(pid, std::chrono::seconds(150));
    if (!code) return 124;
    // Exit code 0 without the file becomes 125; any other code, such as 1, passes through
    // unchanged.
    return *code == 0 && !std::filesystem::exists(ranFile) ? std::optional<int>(125) : code;
}

}  // namespace

std::optional<int> RerunInOwnSession(const std::string& test,
                                     const std::map<std::string, std::string>& env) {
    return Rerun(test, env, {VARNOSK_SOURCE_DIR "/scripts/with-x"});
}

std::optional<int> RerunOnWaylandDesktop(const std::string& test, const std::string& compositor,
                                         const std::map<std::string, std::string>& env) {
    std::map<std::string, std::string> all = env;
    // emplace keeps a value the caller already gave.
    all.emplace("VARNOSK_KWIN_SCREENSHOT", VARNOSK_BUILD_DIR "/tests/kwin-screenshot");
    return Rerun(test, all, {VARNOSK_SOURCE_DIR "/scripts/with-wayland", compositor});
}

}  // namespace testsupport
