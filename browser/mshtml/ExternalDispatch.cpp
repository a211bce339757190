/*
 * Puts a caller check in front of the program's scripting object. A script first turns a name into
 * a DISPID, which is passed through to CImpIDispatch, and then calls InvokeEx with a service
 * provider for the calling frame. That provider leads to the frame's document address, and
 * MayCallExternal decides on it before the call is forwarded. Plain Invoke carries no caller and
 * is therefore always refused.
 */
#include "browser/mshtml/ExternalDispatch.h"

#include <mshtml.h>

#include "browser/mshtml/ComPtr.h"
#include "browser/mshtml/HostDecisions.h"
#include "browser/mshtml/Variants.h"

namespace mshtml {

// Goes from the provider to the frame's window, then its document, then that document's URL. A
// failure at any step gives nullopt, not an empty address, so "unknown" stays distinct.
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
    // Converted to a string of its own first, because the BSTR belongs to this function and is
    // freed next.
    std::string address = Utf8(url);
    ::SysFreeString(url);
    return address;
}

ExternalDispatch::ExternalDispatch(CImpIDispatch& external, CallerLookup callerAddress)
    : m_external(external), m_callerAddress(std::move(callerAddress)) {}

::HRESULT ExternalDispatch::QueryInterface(const ::IID& riid, void** ppv) {
    if (ppv == nullptr) return E_POINTER;
    // IDispatchEx must be offered here: it is how the script engine comes to use InvokeEx, which
    // names the caller.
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

::HRESULT ExternalDispatch::GetIDsOfNames(const ::IID& riid, ::LPOLESTR* rgszNames, ::UINT cNames,
                                          ::LCID lcid, ::DISPID* rgDispId) {
    return m_external.GetIDsOfNames(riid, rgszNames, cNames, lcid, rgDispId);
}

::HRESULT ExternalDispatch::Invoke(::DISPID, const ::IID&, ::LCID, ::WORD, ::DISPPARAMS*,
                                   ::VARIANT*, ::EXCEPINFO*, ::UINT*) {
    return DISP_E_MEMBERNOTFOUND;
}

::HRESULT ExternalDispatch::GetDispID(::BSTR bstrName, ::DWORD, ::DISPID* pid) {
    if (pid == nullptr) return E_POINTER;
    // A lookup of one name through the ordinary IDispatch route. The grfdex flags, such as case
    // sensitivity, are not passed on.
    return m_external.GetIDsOfNames(IID_NULL, &bstrName, 1, LOCALE_USER_DEFAULT, pid);
}

::HRESULT ExternalDispatch::InvokeEx(::DISPID id, ::LCID lcid, ::WORD wFlags, ::DISPPARAMS* pdp,
                                     ::VARIANT* pvarRes, ::EXCEPINFO* pei,
                                     ::IServiceProvider* pspCaller) {
    // Done before the check, so a refused call also leaves an empty result.
    if (pvarRes != nullptr) ::VariantInit(pvarRes);
    // The caller is looked up afresh at each call, so a frame that has since navigated is judged
    // by its present address. The refusal looks the same as a missing member.
    if (!MayCallExternal(m_callerAddress(pspCaller))) return DISP_E_MEMBERNOTFOUND;
    ::DISPPARAMS none{};
    // A null argument block is replaced by an empty one, so the target always has a DISPPARAMS to
    // read. InvokeEx has no argument-error slot, hence the final null.
    return m_external.Invoke(id, IID_NULL, lcid, wFlags, pdp ? pdp : &none, pvarRes, pei, nullptr);
}

::HRESULT ExternalDispatch::DeleteMemberByName(::BSTR, ::DWORD) {
    return S_FALSE;
}

::HRESULT ExternalDispatch::DeleteMemberByDispID(::DISPID) {
    // S_FALSE reports that the member stays: scripts cannot delete members by DISPID or by name.
    return S_FALSE;
}

::HRESULT ExternalDispatch::GetMemberProperties(::DISPID, ::DWORD, ::DWORD*) {
    return E_NOTIMPL;
}

::HRESULT ExternalDispatch::GetMemberName(::DISPID, ::BSTR*) {
    return E_NOTIMPL;
}

::HRESULT ExternalDispatch::GetNextDispID(::DWORD, ::DISPID, ::DISPID*) {
    // S_FALSE ends the enumeration at once, so a script listing the object's members finds none.
    return S_FALSE;
}

::HRESULT ExternalDispatch::GetNameSpaceParent(::IUnknown** ppunk) {
    if (ppunk != nullptr) *ppunk = nullptr;
    return E_NOTIMPL;
}

}  // namespace mshtml
