#pragma once
// The system's own words for an error number (errno here, GetLastError on Windows).

#include <string>

namespace platform {

// In UTF-8, as the system's messages read in the player's language.
std::string ErrorText(int error);

}  // namespace platform
