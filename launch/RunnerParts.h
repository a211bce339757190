#pragma once
// Whether Wine has the part that the game launcher's processor needs, told from its files
// before anything is started: Wine 8 without its 32-bit part prints a line and ends
// successfully, so a start through it would pass for a launch. Wine laid out as Debian
// lays it out is recognised (<prefix>/bin/wine, its loaders in <prefix>/lib/wine/: "wine"
// is the 32-bit one, from wine32, and "wine64" the 64-bit one); about another runner, or
// another layout, nothing is said.

#include <optional>
#include <string>

#include "launch/LaunchCommand.h"

namespace launch {

// The cause for the player when command's runner lacks the part its launcher needs,
// naming the package that brings it; nothing when the part is there or cannot be told.
std::optional<std::u16string> MissingRunnerPart(const LaunchCommand& command);

}  // namespace launch
