#include "platform/SessionBus.h"

namespace platform {

// Windows has no D-Bus session bus.
bool SessionBusExists() {
    return false;
}

}  // namespace platform
