#pragma once
// Program start, standing in for WinExec: a program path and an argument vector go to
// posix_spawn, never through a shell, so no argument can add words or commands.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Results in WinExec's terms: above 31 means started.
inline constexpr unsigned kStartOutOfResources = 0;
inline constexpr unsigned kStartFileNotFound = 2;
inline constexpr unsigned kStartPathNotFound = 3;
inline constexpr unsigned kStartAccessDenied = 5;
inline constexpr unsigned kStartBadFormat = 11;
inline constexpr unsigned kStartSucceeded = 33;
inline constexpr unsigned kStartHighestFailure = 31;

struct StartResult {
    unsigned code = kStartOutOfResources;
    int pid = -1;  // the started process, when code is above 31
    // Its wait status once the message loop has seen it end; shared with the child watch,
    // which may outlive the caller.
    std::shared_ptr<const std::optional<int>> waitStatus;
};

// Starts program with argv (argv[0] first, conventionally the program path) and the
// environment env (NAME=VALUE entries) in its own session, so it outlives us and our
// terminal. Descriptors other than 0-2 are closed in it and its signals are at their
// defaults. It is reaped through the message loop (WatchChildExit), so no zombie stays
// while the loop runs.
StartResult StartProcess(const std::string& program, const std::vector<std::string>& argv,
                         const std::vector<std::string>& env);

// The same, for callers that only want the result code.
unsigned WinExec(const std::string& program, const std::vector<std::string>& argv,
                 const std::vector<std::string>& env);

// Maps a start failure's errno to the result code; program decides between a missing
// file and a missing directory.
unsigned StartErrorCode(int error, const std::string& program);

}  // namespace platform
