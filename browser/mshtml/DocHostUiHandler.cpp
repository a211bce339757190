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

// S_OK: the host has shown the menu, so the control shows none.
::HRESULT DocHostUiHandler::ShowContextMenu(::DWORD, ::POINT*, ::IUnknown*, ::IDispatch*) {
    return S_OK;
}

::HRESULT DocHostUiHandler::GetHostInfo(::DOCHOSTUIINFO* pInfo) {
    if (pInfo == nullptr || pInfo->cbSize < sizeof(::DOCHOSTUIINFO)) return E_INVALIDARG;
    pInfo->dwFlags = kHostFlags;
    pInfo->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    pInfo->pchHostCss = nullptr;
    pInfo->pchHostNS = nullptr;
    return S_OK;
}

// S_FALSE: the control keeps its own (empty) menus and toolbars.
::HRESULT DocHostUiHandler::ShowUI(::DWORD, ::IOleInPlaceActiveObject*, ::IOleCommandTarget*,
                                   ::IOleInPlaceFrame*, ::IOleInPlaceUIWindow*) {
    return S_FALSE;
}

::HRESULT DocHostUiHandler::HideUI() {
    return S_OK;
}

::HRESULT DocHostUiHandler::UpdateUI() {
    return S_OK;
}

::HRESULT DocHostUiHandler::EnableModeless(::BOOL) {
    return S_OK;
}

::HRESULT DocHostUiHandler::OnDocWindowActivate(::BOOL) {
    return S_OK;
}

::HRESULT DocHostUiHandler::OnFrameWindowActivate(::BOOL) {
    return S_OK;
}

::HRESULT DocHostUiHandler::ResizeBorder(::LPCRECT, ::IOleInPlaceUIWindow*, ::BOOL) {
    return S_OK;
}

// S_FALSE: keys go to the control as usual.
::HRESULT DocHostUiHandler::TranslateAccelerator(::LPMSG, const ::GUID*, ::DWORD) {
    return S_FALSE;
}

::HRESULT DocHostUiHandler::GetOptionKeyPath(::LPOLESTR* pchKey, ::DWORD) {
    if (pchKey != nullptr) *pchKey = nullptr;
    return S_FALSE;
}

::HRESULT DocHostUiHandler::GetDropTarget(::IDropTarget*, ::IDropTarget** ppDropTarget) {
    if (ppDropTarget != nullptr) *ppDropTarget = nullptr;
    return E_NOTIMPL;
}

::HRESULT DocHostUiHandler::GetExternal(::IDispatch** ppDispatch) {
    if (ppDispatch == nullptr) return E_POINTER;
    *ppDispatch = m_external;
    if (m_external == nullptr) return S_FALSE;
    m_external->AddRef();
    return S_OK;
}

::HRESULT DocHostUiHandler::TranslateUrl(::DWORD, ::LPWSTR, ::LPWSTR* ppchURLOut) {
    if (ppchURLOut != nullptr) *ppchURLOut = nullptr;
    return S_FALSE;
}

::HRESULT DocHostUiHandler::FilterDataObject(::IDataObject*, ::IDataObject** ppDORet) {
    if (ppDORet != nullptr) *ppDORet = nullptr;
    return S_FALSE;
}

}  // namespace mshtml
