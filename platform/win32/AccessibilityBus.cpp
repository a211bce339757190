#include "platform/AccessibilityBus.h"

namespace platform {

// Windows has no bus to probe: assistive technologies always reach the program through
// the system's own accessibility interfaces.
bool AccessibilityBusExists() {
    return true;
}

}  // namespace platform
