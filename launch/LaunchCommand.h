#pragma once
// How the game launcher is started here: a native program or script directly, a Windows
// executable (its file begins with "MZ") through the runner setting (Wine by default)
// as "runner <launcher path> <argument word>".

#include <string>
#include <vector>

namespace launch {

struct LaunchCommand {
    std::string program;            // what is started; empty when the runner was not found
    std::vector<std::string> argv;  // its argument vector, argv[0] first
    std::string commandLine;        // the vector as the launch log shows it, secrets masked
};

// The file at path is a regular file whose first two bytes are "MZ". It is opened once,
// without waiting on a FIFO or device; anything unreadable counts as not Windows, so
// the direct start reports its own error.
bool IsWindowsExecutable(const std::string& path);

// The start of launcherPath with the login's parts (HasLaunchParts(parts) holds).
LaunchCommand ComposeLaunchCommand(const std::string& launcherPath,
                                   const std::vector<std::string>& parts);

// Starts it and returns the start call's result; a runner that was not found is a start
// failure like a missing launcher (2).
unsigned StartLaunchCommand(const LaunchCommand& command);

}  // namespace launch
