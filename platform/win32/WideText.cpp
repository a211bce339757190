#include "platform/win32/WideText.h"

#include <windows.h>

#include "platform/Utf8.h"

namespace platform::win32 {

std::string SystemMessage(unsigned long error, const wchar_t* module) {
    const HMODULE source = module ? GetModuleHandleW(module) : nullptr;
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS |
                           (source ? FORMAT_MESSAGE_FROM_HMODULE : 0) | FORMAT_MESSAGE_FROM_SYSTEM,
                       source, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::u16string message = FromWide(text, length);
    LocalFree(text);
    while (!message.empty() && (message.back() == u'\n' || message.back() == u'\r' ||
                                message.back() == u' ' || message.back() == u'.'))
        message.pop_back();
    if (message.empty()) return "error " + std::to_string(error);
    return ToUtf8(message);
}

}  // namespace platform::win32
