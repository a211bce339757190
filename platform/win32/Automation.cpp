#include "platform/Automation.h"

// Automation strings are the SDK's own here: UTF-16 with their length in front.
namespace platform {

std::u16string_view BstrText(const BSTR& s) {
    static_assert(sizeof(OLECHAR) == sizeof(char16_t));
    return s ? std::u16string_view(reinterpret_cast<const char16_t*>(s), ::SysStringLen(s))
             : std::u16string_view();
}

BSTR BstrFromText(std::u16string_view text) {
    return ::SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()),
                               static_cast<UINT>(text.size()));
}

}  // namespace platform
