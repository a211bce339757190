#pragma once
// Start-up of the GUI platform: GTK on X11 at the desktop's integer scale.

#include <string>

namespace platform {

// Forces the X11 backend, takes the desktop's integer scale, then initialises GTK. On failure (no
// display) returns false and describes why in *error.
bool StartGui(int* argc, char*** argv, std::string* error);

}  // namespace platform
