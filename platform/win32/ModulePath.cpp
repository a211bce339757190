#include "platform/ModulePath.h"

#include <windows.h>

#include <vector>

#include "platform/win32/WideText.h"

namespace platform {

std::u16string GetModuleFileNameW() {
    // The call cuts a path that does not fit and says so only by filling the buffer.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) return win32::FromWide(buffer.data(), length);
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace platform
