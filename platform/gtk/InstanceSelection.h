#pragma once
// The X selection that the launcher running on a screen holds for its user.

#include <X11/Xlib.h>
#include <unistd.h>

#include <string>

namespace platform::gtk {

inline std::string InstanceSelection(Display* d) {
    return "_VARNOSK_LAUNCHER_U" + std::to_string(getuid()) + "_S" +
           std::to_string(DefaultScreen(d));
}

}  // namespace platform::gtk
