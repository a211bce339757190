#pragma once
// Icons from the program's resources (type "ICON", a PNG each), as images for the window
// manager: the stand-in for an icon handle.

#include <memory>

#include "platform/Image.h"
// Seen before the declarations, so that a Win32 name here means the same in every file.
#include "platform/WinTypes.h"

namespace platform {

using IconPtr = std::unique_ptr<Image>;

// The icon with that id at its own size, or null when there is none or it cannot be read.
IconPtr LoadIcon(unsigned id);

}  // namespace platform
