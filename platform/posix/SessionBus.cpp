#include "platform/SessionBus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

bool SessionBusExists() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // "disabled:" is what the program itself sets where it found none.
    if (address != nullptr && *address != '\0') return std::strcmp(address, kNoBus) != 0;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return false;
    struct stat st {};
    return stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

}  // namespace platform
