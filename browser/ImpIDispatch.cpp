#include "browser/ImpIDispatch.h"

#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/CompareString.h"
#include "platform/StartupTrace.h"

using namespace platform;

namespace {

// Names are recognised by their first three characters, full-width and half-width
// forms alike, letter case counting. Shorter names never match.
bool MatchesPrefix(LCID lcid, std::u16string_view literal, const char16_t* name) {
    // The view's length stops at the terminator, so this check keeps the comparison below from
    // reading past the end of a short name.
    if (name == nullptr || std::u16string_view(name).size() < 3) return false;
    // Both sides are cut to three characters, so "AppLogin" stands for "App" here: "Apple"
    // matches, "appLogin" does not.
    return CompareStringW(lcid, NORM_IGNOREWIDTH, literal.data(), 3, name, 3) == CSTR_EQUAL;
}

// A name as the caller wrote it: UTF-16 on every platform, whatever its character type.
const char16_t* Utf16Name(LPOLESTR name) {
    static_assert(sizeof(*name) == sizeof(char16_t));
    return reinterpret_cast<const char16_t*>(name);
}

}  // namespace

std::optional<std::u16string> AppLoginTicket(const DISPPARAMS* params) {
    if (params == nullptr || params->cArgs == 0 || params->rgvarg == nullptr) return std::nullopt;
    // Automation stores arguments last to first, so in a call with several arguments index 0 holds
    // the last one passed.
    const VARIANT& first = params->rgvarg[0];
    // The value is a union, so bstrVal may be read only under this exact type; numbers and
    // by-reference strings are turned away.
    if (first.vt != VT_BSTR) return std::nullopt;
    return std::u16string(BstrText(first.bstrVal));
}

HRESULT CImpIDispatch::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
        *ppvObject = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG CImpIDispatch::AddRef() {
    return static_cast<ULONG>(++m_cRef);
}

ULONG CImpIDispatch::Release() {
    return static_cast<ULONG>(--m_cRef);
}

HRESULT CImpIDispatch::GetTypeInfoCount(UINT* /*pctinfo*/) {
    return E_NOTIMPL;
}

HRESULT CImpIDispatch::GetTypeInfo(UINT /*iTInfo*/, LCID /*lcid*/, ITypeInfo** /*ppTInfo*/) {
    return E_NOTIMPL;
}

HRESULT CImpIDispatch::GetIDsOfNames(REFIID /*riid*/, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                     DISPID* rgDispId) {
    if (cNames > 0 && (rgszNames == nullptr || rgDispId == nullptr)) return E_INVALIDARG;
    HRESULT result = S_OK;
    for (UINT i = 0; i < cNames; ++i) {
        if (MatchesPrefix(lcid, u"xxyyzz", Utf16Name(rgszNames[i]))) {
            rgDispId[i] = DISPID_XXYYZZ;
        } else if (MatchesPrefix(lcid, u"AppLogin", Utf16Name(rgszNames[i]))) {
            rgDispId[i] = DISPID_APPLOGIN;
        } else {
            rgDispId[i] = DISPID_UNKNOWN;
            result = DISP_E_UNKNOWNNAME;
        }
    }
    return result;
}

HRESULT CImpIDispatch::Invoke(DISPID dispIdMember, REFIID /*riid*/, LCID /*lcid*/, WORD wFlags,
                              DISPPARAMS* pDispParams, VARIANT* pVarResult,
                              EXCEPINFO* /*pExcepInfo*/, UINT* /*puArgErr*/) {
    if (dispIdMember == DISPID_XXYYZZ) {
        if ((wFlags & DISPATCH_PROPERTYGET) != 0 && pVarResult != nullptr) {
            VariantInit(pVarResult);
            pVarResult->vt = VT_BSTR;
            pVarResult->bstrVal = BstrFromText(u"Wibble");
        }
    } else if (dispIdMember == DISPID_APPLOGIN && (wFlags & DISPATCH_METHOD) != 0) {
        platform::TraceMark("ticket-arrived");
        std::optional<std::u16string> ticket = AppLoginTicket(pDispParams);
        if (!ticket) {
            // Left open by the portal contract: such a call is ignored, and says so.
            std::cerr << "window.external.AppLogin: no string argument, call ignored\n";
        } else if (m_pOwner != nullptr) {
            // Returns when the ticket has been handled, launch included.
            m_pOwner->OnAppLogin(std::move(*ticket));
        }
    }
    return S_OK;
}
