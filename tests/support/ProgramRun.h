#pragma once
// The real program for UI tests: the binary copied alone into a fresh directory (it is
// relocatable) and started there as a child process, with the environment the test
// chooses, its current directory being that directory (where its logs go).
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
#include <vector>

#include "support/TempDir.h"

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
    // What the stand-in recorded: one entry per start, its arguments in order; waits (up to
    // 5 s) for a stand-in that still runs.
    std::vector<std::vector<std::string>> LauncherCalls() const;

    // Environment for the program on top of this process's own (an empty optional
    // removes the variable).
    void SetEnv(const std::string& name, std::optional<std::string> value);
    // Portal and CDN at one local server (host:port) that is also the trusted host, in
    // a UTF-8 locale, with the renderer the program uses by default.
    void UseServer(const std::string& hostPort);

    // Starts the program; stdout and stderr go to "output.txt" in the directory.
    void Start(const std::vector<std::string>& args = {});
    pid_t Pid() const { return m_pid; }
    bool Running();
    // The exit code (128 + signal when killed by one), or nothing while it still runs.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
    std::string Output() const;

private:
    TempDir m_dir;
    std::filesystem::path m_program;
    std::map<std::string, std::optional<std::string>> m_env;
    pid_t m_pid = -1;
    std::optional<int> m_exit;
};

}  // namespace testsupport
