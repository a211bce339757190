#include "browser/mshtml/LinkEventSink.h"

#include <mshtmdid.h>
#include <mshtml.h>

namespace mshtml {

LinkEventSink::LinkEventSink(std::uint32_t cookie, std::u16string href, Click onClick)
    : m_cookie(cookie), m_href(std::move(href)), m_onClick(std::move(onClick)) {}

::HRESULT LinkEventSink::QueryInterface(const ::IID& riid, void** ppv) {
    if (ppv == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == __uuidof(::HTMLElementEvents2)) {
        *ppv = static_cast<::IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

::ULONG LinkEventSink::AddRef() {
    return static_cast<::ULONG>(::InterlockedIncrement(&m_refs));
}

::ULONG LinkEventSink::Release() {
    const ::LONG left = ::InterlockedDecrement(&m_refs);
    if (left == 0) delete this;
    return static_cast<::ULONG>(left);
}

::HRESULT LinkEventSink::GetTypeInfoCount(::UINT* pctinfo) {
    if (pctinfo == nullptr) return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

::HRESULT LinkEventSink::GetTypeInfo(::UINT, ::LCID, ::ITypeInfo** ppTInfo) {
    if (ppTInfo != nullptr) *ppTInfo = nullptr;
    return E_NOTIMPL;
}

::HRESULT LinkEventSink::GetIDsOfNames(const ::IID&, ::LPOLESTR*, ::UINT, ::LCID, ::DISPID*) {
    return E_NOTIMPL;
}

::HRESULT LinkEventSink::Invoke(::DISPID dispIdMember, const ::IID&, ::LCID, ::WORD, ::DISPPARAMS*,
                                ::VARIANT* pVarResult, ::EXCEPINFO*, ::UINT*) {
    if (dispIdMember != DISPID_HTMLELEMENTEVENTS2_ONCLICK) return DISP_E_MEMBERNOTFOUND;
    // An empty result leaves the click's default action to the page.
    if (pVarResult != nullptr) ::VariantInit(pVarResult);
    if (m_onClick) m_onClick(m_cookie, m_href);
    return S_OK;
}

}  // namespace mshtml
