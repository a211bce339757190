#include "platform/ModulePath.h"

#include <unistd.h>

#include "platform/TextConv.h"

namespace platform {

std::u16string GetModuleFileNameW() {
    // readlink does not say how long the target is; grow until it fits.
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return {};
        if (static_cast<size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<size_t>(n));
            return NarrowToWide(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace platform
