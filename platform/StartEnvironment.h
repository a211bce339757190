#pragma once
// The environment the program was started with. The program changes a few variables for
// itself and its libraries (the X11 backend, the scale, WebKit's renderer); every such
// change goes through OverrideEnvironment, which remembers the value the variable had
// before, so that programs started for the player get the player's environment back.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// setenv(name, value) for this process, remembering the variable's earlier value (or its
// absence) the first time it is overridden. Call before any thread exists.
void OverrideEnvironment(const char* name, const char* value);

// Takes an override back: the variable as it was before its first override. Only for a
// variable that was unset then, since removing an entry is the one change glibc makes in
// place, without freeing what a thread may be reading; other threads must not be reading
// the environment meanwhile (GLib's and GTK's own are idle while the GUI starts).
void EndOverride(const char* name);

// This process's environment as NAME=VALUE entries, with every overridden variable as it
// was before its first override: set to that value, or left out when it was unset.
std::vector<std::string> StartEnvironment();

// Sets name to value in entries (replacing an entry of that name, or adding one).
void SetEnvironmentEntry(std::vector<std::string>& entries, std::string_view name,
                         std::string_view value);

// The value of name in entries, or nullptr.
const char* EnvironmentEntry(const std::vector<std::string>& entries, std::string_view name);

}  // namespace platform
