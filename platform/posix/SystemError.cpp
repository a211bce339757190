#include "platform/SystemError.h"

#include <glib.h>

namespace platform {

std::string ErrorText(int error) {
    // GLib's text is UTF-8 whatever the locale's character set.
    return g_strerror(error);
}

}  // namespace platform
