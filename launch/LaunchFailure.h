#pragma once
// Why the game launcher did not start, in the player's words: the second line of the
// start-failure box.

#include <string>

#include "launch/LaunchCommand.h"

namespace launch {

// The cause of a start call that returned code (31 or less) for command.
std::u16string StartFailureCause(const LaunchCommand& command, unsigned code);

// The cause when command's runner started but ended at once with waitStatus, unable to
// run the launcher: the part of the runner the launcher's processor needs is named.
std::u16string RunnerFailureCause(const LaunchCommand& command, int waitStatus);

}  // namespace launch
