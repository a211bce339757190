#pragma once
// A test that needs an X session of another kind (a small screen, a scale of 2, no
// compositor, another locale) runs itself again inside one of its own:
//
//     if (const auto code = testsupport::RerunInOwnSession({{"VARNOSK_X_COMPOSITOR", "0"}})) {
//         EXPECT_EQ(*code, 0) << "the run in its own session failed";
//         return;
//     }
//     ... the test, in that session ...

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace testsupport {

// Outside the test's own session: runs the test of that full name again through
// scripts/with-x with these environment variables (VARNOSK_X_SCREEN, VARNOSK_X_COMPOSITOR,
// GDK_SCALE, ...) on top of this process's own, and returns its exit code (124 when it
// did not end in time, 125 when the test did not run there). Inside that session it
// returns nothing.
std::optional<int> RerunInOwnSession(const std::string& test,
                                     const std::map<std::string, std::string>& env);

// The same on a Wayland desktop, the program through its Xwayland: scripts/with-wayland
// with that compositor (sway, weston, mutter, kwin) in place of scripts/with-x.
std::optional<int> RerunOnWaylandDesktop(const std::string& test, const std::string& compositor,
                                         const std::map<std::string, std::string>& env = {});

// The same for the test that runs now.
inline std::optional<int> RerunInOwnSession(const std::map<std::string, std::string>& env) {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    return RerunInOwnSession(std::string(info->test_suite_name()) + "." + info->name(), env);
}

}  // namespace testsupport

// The pattern above as one statement at the top of a test: outside its own session the
// test ends with the verdict of its run there.
#define RUN_IN_OWN_SESSION(...)                                                        \
    if (const std::optional<int> code = testsupport::RerunInOwnSession(__VA_ARGS__)) { \
        EXPECT_EQ(*code, 0) << "the run in its own session failed (its output above)"; \
        return;                                                                        \
    }
