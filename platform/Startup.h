#pragma once
// Start-up of the GUI platform: GTK on X11 at the desktop's integer scale.

#include "platform/Result.h"

namespace platform {

// Forces the X11 backend, takes the desktop's integer scale, then initialises GTK. Fails
// without a display, saying why.
Result<void> StartGui(int* argc, char*** argv);

}  // namespace platform
