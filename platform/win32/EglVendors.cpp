#include "platform/EglVendors.h"

namespace platform {

// No EGL on Windows: the WebBrowser control draws without it.
void LoadNoEglVendors() {}

void UseNoGlInThisProcess() {}

}  // namespace platform
