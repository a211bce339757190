#include "platform/Automation.h"

// Our own definitions of the automation functions, which the SDK has on Windows.

void VariantInit(VARIANT* v) {
    if (v != nullptr) *v = VARIANT{};
}

HRESULT VariantClear(VARIANT* v) {
    if (v == nullptr) return E_INVALIDARG;
    VariantInit(v);
    return S_OK;
}

namespace platform {

std::u16string_view BstrText(const BSTR& s) {
    return s ? std::u16string_view(*s) : std::u16string_view();
}

BSTR BstrFromText(std::u16string_view text) {
    return SysAllocString(text);
}

}  // namespace platform
