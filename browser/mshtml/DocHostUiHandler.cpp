/*
 * Translates between the control's COM interface and the program's own DocHostUIHandler, whose
 * name differs only in case. Menu, host info and accelerator questions go to that shared object,
 * and window.external is answered here from the pointer given at construction. Identity and
 * lifetime are left to the outer site, so the handler is valid only as long as the site is.
 */
#include "browser/mshtml/DocHostUiHandler.h"

namespace mshtml {

DocHostUiHandler::DocHostUiHandler(::IUnknown& outer, ::IDispatch* external)
    : m_outer(outer), m_external(external) {}

::HRESULT DocHostUiHandler::QueryInterface(const ::IID& riid, void** ppv) {
    return m_outer.QueryInterface(riid, ppv);
}

::ULONG DocHostUiHandler::AddRef() {
    return m_outer.AddRef();
}

::ULONG DocHostUiHandler::Release() {
    return m_outer.Release();
}

::HRESULT DocHostUiHandler::ShowContextMenu(::DWORD, ::POINT*, ::IUnknown*, ::IDispatch*) {
    return m_answers.ShowContextMenu();
}

::HRESULT DocHostUiHandler::GetHostInfo(::DOCHOSTUIINFO* pInfo) {
    // The caller fills in cbSize; a smaller structure is refused before anything is written to it.
    if (pInfo == nullptr || pInfo->cbSize < sizeof(::DOCHOSTUIINFO)) return E_INVALIDARG;
    ::DocHostUIHandler::DOCHOSTUIINFO answer;
    const ::HRESULT hr = m_answers.GetHostInfo(&answer);
    // Only these two fields are copied across; the style sheet and namespace pointers stay as the
    // caller left them.
    pInfo->dwFlags = answer.dwFlags;
    pInfo->dwDoubleClick = answer.dwDoubleClick;
    return hr;
}

// S_OK: the host has shown the UI, so the control shows no menus or toolbars.
::HRESULT DocHostUiHandler::ShowUI(::DWORD, ::IOleInPlaceActiveObject*, ::IOleCommandTarget*,
                                   ::IOleInPlaceFrame*, ::IOleInPlaceUIWindow*) {
    return S_OK;
}

::HRESULT DocHostUiHandler::HideUI() {
    return S_OK;
}

::HRESULT DocHostUiHandler::UpdateUI() {
    return S_OK;
}

::HRESULT DocHostUiHandler::EnableModeless(::BOOL) {
    return E_NOTIMPL;
}

::HRESULT DocHostUiHandler::OnDocWindowActivate(::BOOL) {
    return E_NOTIMPL;
}

::HRESULT DocHostUiHandler::OnFrameWindowActivate(::BOOL) {
    return E_NOTIMPL;
}

::HRESULT DocHostUiHandler::ResizeBorder(::LPCRECT, ::IOleInPlaceUIWindow*, ::BOOL) {
    return E_NOTIMPL;
}

::HRESULT DocHostUiHandler::TranslateAccelerator(::LPMSG, const ::GUID*, ::DWORD) {
    return m_answers.TranslateAccelerator();
}

::HRESULT DocHostUiHandler::GetOptionKeyPath(::LPOLESTR*, ::DWORD) {
    return E_NOTIMPL;
}

::HRESULT DocHostUiHandler::GetDropTarget(::IDropTarget*, ::IDropTarget**) {
    return E_NOTIMPL;
}

::HRESULT DocHostUiHandler::GetExternal(::IDispatch** ppDispatch) {
    if (ppDispatch == nullptr) return E_POINTER;
    *ppDispatch = m_external;
    // The out-pointer is already null here, so pages simply find no external object.
    if (m_external == nullptr) return S_FALSE;
    // The caller releases what it receives, so it gets a reference of its own.
    m_external->AddRef();
    return S_OK;
}

::HRESULT DocHostUiHandler::TranslateUrl(::DWORD, ::LPWSTR, ::LPWSTR*) {
    return E_NOTIMPL;
}

::HRESULT DocHostUiHandler::FilterDataObject(::IDataObject*, ::IDataObject**) {
    return E_NOTIMPL;
}

}  // namespace mshtml
