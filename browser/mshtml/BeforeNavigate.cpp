/*
 * Checks and unpacks the arguments of a navigation event, and compares COM objects by identity.
 */
#include "browser/mshtml/BeforeNavigate.h"

namespace {

// A VARIANT as the event passes it: by reference to a VARIANT, or itself.
const VARIANT* Deref(const VARIANT& v) {
    // Follows one level; a null reference is returned as it is and then fails the caller's type
    // check.
    if (V_VT(&v) == (VT_BYREF | VT_VARIANT) && V_VARIANTREF(&v) != nullptr) return V_VARIANTREF(&v);
    return &v;
}

}  // namespace

std::optional<BeforeNavigateRequest> ReadBeforeNavigate2(const DISPPARAMS& params) {
    if (params.cArgs != 7) return std::nullopt;
    const VARIANT* browser = Deref(params.rgvarg[6]);
    const VARIANT* url = Deref(params.rgvarg[5]);
    const VARIANT& cancel = params.rgvarg[0];
    if (V_VT(browser) != VT_DISPATCH || V_VT(url) != VT_BSTR ||
        V_VT(&cancel) != (VT_BYREF | VT_BOOL))
        return std::nullopt;
    // A null BSTR stands for an empty string.
    const BSTR text = V_BSTR(url);
    // The text is copied, but browser and cancel still point into the event's arguments, so use
    // them before the event returns.
    return BeforeNavigateRequest{
        std::u16string(reinterpret_cast<const char16_t*>(text), text ? SysStringLen(text) : 0),
        V_DISPATCH(browser), V_BOOLREF(&cancel)};
}

// Null matches nothing, not even another null.
bool IsSameObject(IUnknown* a, IUnknown* b) {
    if (a == nullptr || b == nullptr) return false;
    IUnknown* ua = nullptr;
    IUnknown* ub = nullptr;
    a->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&ua));
    b->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&ub));
    const bool same = ua != nullptr && ua == ub;
    // Each successful QueryInterface added a reference.
    if (ua) ua->Release();
    if (ub) ub->Release();
    return same;
}
