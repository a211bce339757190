#pragma once
// Hands an address to the desktop: its default handler for the address's scheme (the
// player's web browser for http and https) opens it in a process of its own.

#include <string_view>

namespace platform {

// False, with a line on standard error, when the desktop has no handler or it could not
// be started.
bool OpenInDefaultBrowser(std::string_view uri);

}  // namespace platform
