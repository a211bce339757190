#include "platform/EglVendors.h"

#include <EGL/egl.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/StartEnvironment.h"

namespace platform {

void LoadNoEglVendors() {
    // libglvnd reads its vendor list once, on the first call that needs it, and keeps it;
    // an empty list of vendor files is read as no vendor at all.
    constexpr const char* kVendorFiles = "__EGL_VENDOR_LIBRARY_FILENAMES";
    const char* old = std::getenv(kVendorFiles);
    const std::optional<std::string> saved =
        old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    setenv(kVendorFiles, "", 1);
    eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (saved)
        setenv(kVendorFiles, saved->c_str(), 1);
    else
        unsetenv(kVendorFiles);
}

void UseNoGlInThisProcess() {
    OverrideEnvironment("GDK_GL", "disable");
    LoadNoEglVendors();
}

}  // namespace platform
