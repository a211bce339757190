/*
 * Reads and writes event arguments whose types the caller cannot take for granted. Argument does
 * the bounds check and unwrapping, and the typed helpers build on it, answering a missing or
 * differently typed argument with nothing, null or false.
 */
#include "browser/mshtml/Variants.h"

#include "platform/Automation.h"
#include "platform/Utf8.h"

namespace mshtml {

std::string Utf8(BSTR s) {
    return platform::ToUtf8(platform::BstrText(s));
}

const VARIANT* Argument(const DISPPARAMS* params, unsigned index) {
    // Arguments are stored last first: of three, index 0 is the third and index 2 the first.
    if (params == nullptr || params->rgvarg == nullptr || index >= params->cArgs) return nullptr;
    const VARIANT* v = &params->rgvarg[index];
    // Only one level is unwrapped, and pvarVal may be null, so callers test the result.
    if (v->vt == (VT_BYREF | VT_VARIANT)) v = v->pvarVal;
    return v;
}

std::optional<std::u16string> TextArgument(const DISPPARAMS* params, unsigned index) {
    const VARIANT* v = Argument(params, index);
    if (v == nullptr) return std::nullopt;
    if (v->vt == VT_BSTR) return std::u16string(platform::BstrText(v->bstrVal));
    if (v->vt == (VT_BYREF | VT_BSTR) && v->pbstrVal)
        return std::u16string(platform::BstrText(*v->pbstrVal));
    return std::nullopt;
}

IDispatch* ObjectArgument(const DISPPARAMS* params, unsigned index) {
    const VARIANT* v = Argument(params, index);
    if (v == nullptr) return nullptr;
    if (v->vt == VT_DISPATCH) return v->pdispVal;
    if (v->vt == (VT_BYREF | VT_DISPATCH) && v->ppdispVal) return *v->ppdispVal;
    return nullptr;
}

bool SetBoolArgument(const DISPPARAMS* params, unsigned index, bool value) {
    const VARIANT* v = Argument(params, index);
    if (v == nullptr || v->vt != (VT_BYREF | VT_BOOL) || v->pboolVal == nullptr) return false;
    *v->pboolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return true;
}

}  // namespace mshtml
