/*
 * Empties a variant by assigning a fresh one, which frees any string held.
 */
#include "platform/Automation.h"

namespace platform {

void VariantInit(VARIANT* v) {
    if (v != nullptr) *v = VARIANT{};
}

HRESULT VariantClear(VARIANT* v) {
    if (v == nullptr) return E_INVALIDARG;
    VariantInit(v);
    return S_OK;
}

}  // namespace platform
