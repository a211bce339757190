#pragma once
// Start-up of the GUI platform: GTK on X11, every size in physical pixels.

#include <string>

namespace platform {

// Forces the X11 backend and a scale of 1, then initialises GTK. On failure (no
// display) returns false and describes why in *error.
bool StartGui(int* argc, char*** argv, std::string* error);

}  // namespace platform
