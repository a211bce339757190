#pragma once
// The real program for UI tests: the binary copied alone into a fresh directory (it is
// relocatable) and started there as a child process, with the environment the test
// chooses, its current directory being that directory. Its per-user data and state
// directories (the downloaded launcher when the program's directory is read-only, the
// logs) are fresh ones of its own.
//
//     testsupport::ProgramRun run(VARNOSK_BINARY);
//     run.PlaceRecordingLauncher();                      // the game launcher stand-in
//     run.SetEnv("VARNOSK_PORTAL_HOST", server.HostPort());
//     run.Start();
//     ... run.WaitForExit(10s) ... run.LauncherCalls() ...

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/TempDir.h"
#include "support/UserDirs.h"

namespace testsupport {

class ProgramRun {
public:
    // Copies the program (the tests' VARNOSK_BINARY) into a fresh directory.
    explicit ProgramRun(const std::filesystem::path& binary);
    // Runs binary where it lies (an installed program); the fresh directory is still its
    // current directory.
    struct InPlace {};
    ProgramRun(const std::filesystem::path& binary, InPlace);
    // Ends the program (SIGTERM, then SIGKILL) when it still runs.
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    const std::filesystem::path& Dir() const { return m_dir.Path(); }

    // A game launcher stand-in next to the program: a script that appends its arguments,
    // one per line after a line "---", to "launched.txt" in the directory.
    void PlaceRecordingLauncher();
    // What the stand-in recorded: one entry per start, its arguments in order; in dir
    // when it was started from there (the data directory). Waits (up to 5 s) for a
    // stand-in that still runs.
    std::vector<std::vector<std::string>> LauncherCalls() const;
    std::vector<std::vector<std::string>> LauncherCalls(const std::filesystem::path& dir) const;

    // The program's per-user directories (XDG_DATA_HOME, XDG_STATE_HOME are set to them).
    const UserDirs& Dirs() const { return m_userDirs; }
    // The log of that name, where the program writes it.
    std::filesystem::path Log(std::string_view name) const { return m_userDirs.Log(name); }

    // Starts the program in dir instead of its own directory.
    void SetWorkingDirectory(const std::filesystem::path& dir) { m_cwd = dir; }
    // Starts it in a mount namespace of its own where its directory is a read-only bind
    // mount, which binds root too (unshare -m, mount --bind, mount -o remount,ro,bind).
    // Whether this system permits that, and why not, is ReadOnlyMountSupported's answer.
    void MakeDirectoryReadOnly() { m_readOnly = true; }
    static bool ReadOnlyMountSupported(std::string* why);

    // Environment for the program on top of this process's own (an empty optional
    // removes the variable).
    void SetEnv(const std::string& name, std::optional<std::string> value);
    // Portal and CDN at one local server (host:port) that is also the trusted host, in
    // a UTF-8 locale, with the renderer the program uses by default.
    void UseServer(const std::string& hostPort);

    // The program sees source's contents at target (a file over a system file, in the
    // same mount namespace of its own; the host's files stay as they are). Needs root, or
    // user namespaces (the program then runs as root of its own namespace).
    void BindOver(const std::filesystem::path& source, const std::filesystem::path& target);
    // Whether this system lets BindOver work (tests skip otherwise).
    static bool CanBindOver();

    // Starts the program; stdout and stderr go to "output.txt" in the directory. Once it
    // has ended it may be started again.
    void Start(const std::vector<std::string>& args = {});
    pid_t Pid() const { return m_pid; }
    bool Running();
    // The exit code (128 + signal when killed by one), or nothing while it still runs.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
    std::string Output() const;

private:
    TempDir m_dir;
    UserDirs m_userDirs;
    std::filesystem::path m_program;
    std::filesystem::path m_cwd;
    bool m_readOnly = false;
    std::map<std::string, std::optional<std::string>> m_env;
    std::vector<std::pair<std::string, std::string>> m_binds;
    pid_t m_pid = -1;
    std::optional<int> m_exit;
};

}  // namespace testsupport
