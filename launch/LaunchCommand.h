#pragma once
// How the game launcher is started here: a native program or script directly, a Windows
// executable (its file begins with "MZ") through the runner setting (Wine by default)
// as "runner <launcher path> <argument word>". Either gets the environment the program
// was started with; a runner also gets a Wine prefix of the program's own unless the
// player chose one (WINEPREFIX).

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/Process.h"

namespace launch {

struct LaunchCommand {
    std::string program;            // what is started; empty when the runner was not found
    std::vector<std::string> argv;  // its argument vector, argv[0] first
    std::string commandLine;        // the vector as the launch log shows it, secrets masked
    std::string launcherPath;       // the game launcher's file
    std::string runner;             // the runner setting when one starts it, else empty
    std::vector<std::string> env;   // its environment, NAME=VALUE entries
};

// The start of launcherPath with the login's parts (HasLaunchParts(parts) holds), through
// runner (the runner setting) when the file is a Windows executable.
LaunchCommand ComposeLaunchCommand(const std::string& launcherPath,
                                   const std::vector<std::string>& parts,
                                   const std::string& runner);

struct LaunchResult {
    unsigned code = 0;     // the start call's result: above 31 means started
    std::u16string cause;  // why it did not start, for the player; empty when it did
};

// How long a runner is watched after its start: one that ends unsuccessfully within this
// time could not run the launcher (a 32-bit part missing and the like).
inline constexpr std::chrono::milliseconds kRunnerVerdictTime{5000};

struct LaunchStart {
    LaunchResult result;  // what the start call said
    // A runner that started: its verdict is due once it ended or kRunnerVerdictTime passed.
    std::optional<platform::StartResult> runner;
};

// Starts it, without waiting. A runner that was not found is a start failure like a
// missing launcher (2).
LaunchStart StartLaunchCommand(const LaunchCommand& command);

// The verdict on a started runner, with its wait status if it has ended: one that ended
// unsuccessfully could not run the launcher, a start failure like a file this system
// cannot run (11); otherwise the start stands.
LaunchResult JudgeRunner(const LaunchCommand& command, const LaunchStart& start,
                         std::optional<int> waitStatus);

}  // namespace launch
