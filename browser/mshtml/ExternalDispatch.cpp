#include "browser/mshtml/ExternalDispatch.h"

#include <mshtml.h>

#include <string_view>
#include <vector>

#include "browser/mshtml/ComPtr.h"
#include "browser/mshtml/HostDecisions.h"
#include "browser/mshtml/Variants.h"

namespace mshtml {
namespace {

// A value of the page as the scripting object takes it; what it never takes stays empty.
platform::VARIANT FromPage(const ::VARIANT& in) {
    const ::VARIANT& v = (in.vt == (VT_BYREF | VT_VARIANT) && in.pvarVal) ? *in.pvarVal : in;
    platform::VARIANT out;
    switch (v.vt) {
        case VT_BSTR:
            out.vt = platform::VT_BSTR;
            if (v.bstrVal) out.bstrVal = std::u16string(Text(v.bstrVal));
            break;
        case VT_I4:
            out.vt = platform::VT_I4;
            out.lVal = v.lVal;
            break;
        case VT_R8:
            out.vt = platform::VT_R8;
            out.dblVal = v.dblVal;
            break;
        case VT_BOOL:
            out.vt = platform::VT_BOOL;
            out.boolVal = v.boolVal;
            break;
        case VT_NULL:
            out.vt = platform::VT_NULL;
            break;
        default:
            break;
    }
    return out;
}

void ToPage(const platform::VARIANT& in, ::VARIANT* out) {
    ::VariantInit(out);
    switch (in.vt) {
        case platform::VT_BSTR: {
            const std::u16string_view text = platform::BstrText(in.bstrVal);
            out->vt = VT_BSTR;
            out->bstrVal = ::SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()),
                                               static_cast<::UINT>(text.size()));
            break;
        }
        case platform::VT_I4:
            out->vt = VT_I4;
            out->lVal = in.lVal;
            break;
        case platform::VT_R8:
            out->vt = VT_R8;
            out->dblVal = in.dblVal;
            break;
        case platform::VT_BOOL:
            out->vt = VT_BOOL;
            out->boolVal = in.boolVal;
            break;
        case platform::VT_NULL:
            out->vt = VT_NULL;
            break;
        default:
            break;
    }
}

}  // namespace

std::optional<std::string> CallerFrameAddress(::IServiceProvider* caller) {
    if (caller == nullptr) return std::nullopt;
    ComPtr<::IHTMLWindow2> window;
    if (FAILED(caller->QueryService(SID_SHTMLWindow, IID_IHTMLWindow2,
                                    reinterpret_cast<void**>(window.Out()))) ||
        !window)
        return std::nullopt;
    ComPtr<::IHTMLDocument2> document;
    if (FAILED(window->get_document(document.Out())) || !document) return std::nullopt;
    ::BSTR url = nullptr;
    if (FAILED(document->get_URL(&url))) return std::nullopt;
    std::string address = Utf8(url);
    ::SysFreeString(url);
    return address;
}

ExternalDispatch::ExternalDispatch(CImpIDispatch& external, CallerLookup callerAddress)
    : m_external(external), m_callerAddress(std::move(callerAddress)) {}

::HRESULT ExternalDispatch::QueryInterface(const ::IID& riid, void** ppv) {
    if (ppv == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == __uuidof(::IDispatchEx)) {
        *ppv = static_cast<::IDispatchEx*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

::ULONG ExternalDispatch::AddRef() {
    return static_cast<::ULONG>(::InterlockedIncrement(&m_refs));
}

::ULONG ExternalDispatch::Release() {
    const ::LONG left = ::InterlockedDecrement(&m_refs);
    if (left == 0) delete this;
    return static_cast<::ULONG>(left);
}

::HRESULT ExternalDispatch::GetTypeInfoCount(::UINT* pctinfo) {
    if (pctinfo == nullptr) return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

::HRESULT ExternalDispatch::GetTypeInfo(::UINT, ::LCID, ::ITypeInfo** ppTInfo) {
    if (ppTInfo != nullptr) *ppTInfo = nullptr;
    return E_NOTIMPL;
}

::HRESULT ExternalDispatch::GetIDsOfNames(const ::IID&, ::LPOLESTR* rgszNames, ::UINT cNames,
                                          ::LCID lcid, ::DISPID* rgDispId) {
    static_assert(sizeof(OLECHAR) == sizeof(char16_t));
    std::vector<const char16_t*> names(cNames);
    for (::UINT i = 0; i < cNames && rgszNames != nullptr; ++i)
        names[i] = reinterpret_cast<const char16_t*>(rgszNames[i]);
    std::vector<platform::DISPID> ids(cNames);
    const ::HRESULT hr =
        m_external.GetIDsOfNames(platform::IID{}, rgszNames ? names.data() : nullptr, cNames, lcid,
                                 rgDispId ? ids.data() : nullptr);
    for (::UINT i = 0; i < cNames && rgDispId != nullptr; ++i) rgDispId[i] = ids[i];
    return hr;
}

::HRESULT ExternalDispatch::Invoke(::DISPID, const ::IID&, ::LCID, ::WORD, ::DISPPARAMS*,
                                   ::VARIANT*, ::EXCEPINFO*, ::UINT*) {
    return DISP_E_MEMBERNOTFOUND;
}

::HRESULT ExternalDispatch::GetDispID(::BSTR bstrName, ::DWORD, ::DISPID* pid) {
    if (pid == nullptr) return E_POINTER;
    const char16_t* name = reinterpret_cast<const char16_t*>(bstrName);
    platform::DISPID id = DISPID_UNKNOWN;
    const ::HRESULT hr =
        m_external.GetIDsOfNames(platform::IID{}, &name, 1, LOCALE_USER_DEFAULT, &id);
    *pid = id;
    return hr;
}

::HRESULT ExternalDispatch::InvokeEx(::DISPID id, ::LCID lcid, ::WORD wFlags, ::DISPPARAMS* pdp,
                                     ::VARIANT* pvarRes, ::EXCEPINFO*,
                                     ::IServiceProvider* pspCaller) {
    if (pvarRes != nullptr) ::VariantInit(pvarRes);
    if (!MayCallExternal(m_callerAddress(pspCaller))) return DISP_E_MEMBERNOTFOUND;
    std::vector<platform::VARIANT> args;
    if (pdp != nullptr && pdp->rgvarg != nullptr)
        for (::UINT i = 0; i < pdp->cArgs; ++i) args.push_back(FromPage(pdp->rgvarg[i]));
    platform::DISPPARAMS params;
    params.rgvarg = args.empty() ? nullptr : args.data();
    params.cArgs = static_cast<platform::UINT>(args.size());
    platform::VARIANT result;
    platform::EXCEPINFO error;
    platform::UINT argError = 0;
    const ::HRESULT hr =
        m_external.Invoke(id, platform::IID{}, lcid, wFlags, &params, &result, &error, &argError);
    if (SUCCEEDED(hr) && pvarRes != nullptr) ToPage(result, pvarRes);
    return hr;
}

::HRESULT ExternalDispatch::DeleteMemberByName(::BSTR, ::DWORD) {
    return S_FALSE;
}

::HRESULT ExternalDispatch::DeleteMemberByDispID(::DISPID) {
    return S_FALSE;
}

::HRESULT ExternalDispatch::GetMemberProperties(::DISPID, ::DWORD, ::DWORD*) {
    return E_NOTIMPL;
}

::HRESULT ExternalDispatch::GetMemberName(::DISPID, ::BSTR*) {
    return E_NOTIMPL;
}

::HRESULT ExternalDispatch::GetNextDispID(::DWORD, ::DISPID, ::DISPID*) {
    return S_FALSE;
}

::HRESULT ExternalDispatch::GetNameSpaceParent(::IUnknown** ppunk) {
    if (ppunk != nullptr) *ppunk = nullptr;
    return E_NOTIMPL;
}

}  // namespace mshtml
