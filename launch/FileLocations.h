#pragma once
// Where the program keeps its files. The game launcher lies next to the program when the
// player may write that directory (a copy the player owns, moved anywhere); an installed
// program keeps it in the player's data directory instead. The logs always go to the
// player's state directory, never to wherever the program was started from.

#include <string>
#include <string_view>

namespace launch {

// $XDG_DATA_HOME/varnosk (by default ~/.local/share/varnosk).
std::string DataDir();
// $XDG_STATE_HOME/varnosk (by default ~/.local/state/varnosk).
std::string StateDir();

// Where the game launcher is kept, looked for and downloaded: programDir when the player
// may write it, DataDir() otherwise.
std::u16string LauncherDir(const std::u16string& programDir);

// StateDir(), the separator and name, the directory made (mode 0700) when it is missing.
// When it cannot be made, a log opened there writes nothing.
std::string LogFilePath(std::string_view name);

// The Wine prefix of the program's own: DataDir() + "/wine".
std::string WinePrefix();

}  // namespace launch
