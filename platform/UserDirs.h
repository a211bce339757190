#pragma once
// The player's own base directories for data and state, as desktops define them
// (XDG_DATA_HOME, XDG_STATE_HOME), read afresh on every call.

#include <string>

#include "platform/Result.h"

namespace platform {

// $XDG_DATA_HOME, or $HOME/.local/share when it is unset, empty or not absolute.
std::string UserDataHome();
// $XDG_STATE_HOME, or $HOME/.local/state likewise.
std::string UserStateHome();

// Makes dir, and every missing directory above it, with mode 0700; a directory already
// there is left as it is. Fails with the errno and the directory that could not be made.
Result<void> MakePrivateDirectory(const std::string& dir);

}  // namespace platform
