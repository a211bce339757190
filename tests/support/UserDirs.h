#pragma once
// A test's own per-user data and state homes (XDG_DATA_HOME, XDG_STATE_HOME), so that
// the launcher the program downloads and the logs it writes land in a fresh directory
// of the test and never in the home of whoever runs the tests.
//
//     testsupport::ScopedUserDirs dirs;                 // in this process
//     ... ReadLines(dirs.Log("mzlog5083_.txt")) ...
//     run.SetEnv("XDG_STATE_HOME", dirs.StateHome());   // or for a program started

#include <filesystem>
#include <string>
#include <string_view>

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace testsupport {

class UserDirs {
public:
    UserDirs() = default;
    UserDirs(const UserDirs&) = delete;
    UserDirs& operator=(const UserDirs&) = delete;

    std::string DataHome() const { return (m_root / "data").string(); }
    std::string StateHome() const { return (m_root / "state").string(); }
    // The program's own directories in them.
    std::filesystem::path DataDir() const { return m_root / "data/varnosk"; }
    std::filesystem::path StateDir() const { return m_root / "state/varnosk"; }
    // Where the program writes the log of that name.
    std::filesystem::path Log(std::string_view name) const { return StateDir() / name; }

private:
    TempDir m_root;
};

// The same, set in this process's environment for the object's life.
class ScopedUserDirs : public UserDirs {
public:
    ScopedUserDirs();

private:
    ScopedEnv m_data;
    ScopedEnv m_state;
};

// The permission bits of a directory, e.g. 0700.
unsigned PermissionBits(const std::filesystem::path& path);

}  // namespace testsupport
