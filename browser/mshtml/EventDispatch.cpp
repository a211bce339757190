/*
 * Gives event sinks their COM identity, lifetime and the refusals for type information, leaving
 * Invoke to the derived class.
 */
#include "browser/mshtml/EventDispatch.h"

namespace mshtml {

::HRESULT EventDispatch::QueryInterface(const ::IID& riid, void** ppv) {
    if (ppv == nullptr) return E_POINTER;
    // The event interface is a dispinterface, called through IDispatch's own methods, so the same
    // pointer serves for it.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == m_events) {
        *ppv = static_cast<::IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

::ULONG EventDispatch::AddRef() {
    return static_cast<::ULONG>(::InterlockedIncrement(&m_refs));
}

::ULONG EventDispatch::Release() {
    const ::LONG left = ::InterlockedDecrement(&m_refs);
    // The virtual destructor lets this destroy the derived sink, even where its destructor is
    // private.
    if (left == 0) delete this;
    return static_cast<::ULONG>(left);
}

::HRESULT EventDispatch::GetTypeInfoCount(::UINT* pctinfo) {
    if (pctinfo == nullptr) return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

::HRESULT EventDispatch::GetTypeInfo(::UINT, ::LCID, ::ITypeInfo** ppTInfo) {
    if (ppTInfo != nullptr) *ppTInfo = nullptr;
    return E_NOTIMPL;
}

::HRESULT EventDispatch::GetIDsOfNames(const ::IID&, ::LPOLESTR*, ::UINT, ::LCID, ::DISPID*) {
    // Sources call events by DISPID, so no names need resolving.
    return E_NOTIMPL;
}

}  // namespace mshtml
