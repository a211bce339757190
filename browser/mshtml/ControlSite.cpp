/*
 * Answers the WebBrowser control's questions to its container, on one reference count shared by
 * the site, the frame and the UI handler member. The control reaches each role through
 * QueryInterface, then asks GetWindowContext where to sit and which frame it belongs to. Most
 * other calls are notifications that need no work, so their return codes are the whole answer. The
 * object deletes itself at the last Release and must therefore live on the heap.
 */
#include "browser/mshtml/ControlSite.h"

namespace mshtml {

ControlSite::ControlSite(::HWND window, ::IDispatch* external)
    : m_window(window), m_uiHandler(*static_cast<::IOleClientSite*>(this), external) {}

::HRESULT ControlSite::QueryInterface(const ::IID& riid, void** ppv) {
    if (ppv == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IOleClientSite) {
        *ppv = static_cast<::IOleClientSite*>(this);
    } else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite) {
        *ppv = static_cast<::IOleInPlaceSite*>(this);
    } else if (riid == IID_IOleInPlaceUIWindow || riid == IID_IOleInPlaceFrame) {
        *ppv = static_cast<::IOleInPlaceFrame*>(this);
    } else if (riid == IID_IDocHostUIHandler) {
        *ppv = static_cast<::IDocHostUIHandler*>(&m_uiHandler);
    } else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // Counts for the UI handler too: its own AddRef and Release come back to this object.
    AddRef();
    return S_OK;
}

::ULONG ControlSite::AddRef() {
    return static_cast<::ULONG>(::InterlockedIncrement(&m_refs));
}

::ULONG ControlSite::Release() {
    // The count is kept in a local because m_refs is gone after the delete. It starts at 1 for the
    // creator: one QueryInterface makes it 2, and two Releases bring it to 0.
    const ::LONG left = ::InterlockedDecrement(&m_refs);
    if (left == 0) delete this;
    return static_cast<::ULONG>(left);
}

::HRESULT ControlSite::SaveObject() {
    return E_NOTIMPL;
}

::HRESULT ControlSite::GetMoniker(::DWORD, ::DWORD, ::IMoniker** ppmk) {
    // Cleared even though the call fails, so a caller that looks only at the pointer finds null.
    if (ppmk != nullptr) *ppmk = nullptr;
    return E_NOTIMPL;
}

// No container to enumerate: the control is the only object here.
::HRESULT ControlSite::GetContainer(::IOleContainer** ppContainer) {
    if (ppContainer != nullptr) *ppContainer = nullptr;
    return E_NOINTERFACE;
}

::HRESULT ControlSite::ShowObject() {
    return S_OK;
}

::HRESULT ControlSite::OnShowWindow(::BOOL) {
    return S_OK;
}

::HRESULT ControlSite::RequestNewObjectLayout() {
    return E_NOTIMPL;
}

::HRESULT ControlSite::GetWindow(::HWND* phwnd) {
    // One body serves both the in-place site and the frame, so both report the host window.
    if (phwnd == nullptr) return E_POINTER;
    *phwnd = m_window;
    return S_OK;
}

::HRESULT ControlSite::ContextSensitiveHelp(::BOOL) {
    return E_NOTIMPL;
}

::HRESULT ControlSite::CanInPlaceActivate() {
    // S_OK permits activation in place; S_FALSE would forbid it.
    return S_OK;
}

::HRESULT ControlSite::OnInPlaceActivate() {
    return S_OK;
}

::HRESULT ControlSite::OnUIActivate() {
    return S_OK;
}

// The control fills the host window's client area.
::HRESULT ControlSite::GetWindowContext(::IOleInPlaceFrame** ppFrame, ::IOleInPlaceUIWindow** ppDoc,
                                        ::LPRECT lprcPosRect, ::LPRECT lprcClipRect,
                                        ::LPOLEINPLACEFRAMEINFO lpFrameInfo) {
    if (ppFrame == nullptr || ppDoc == nullptr || lprcPosRect == nullptr ||
        lprcClipRect == nullptr || lpFrameInfo == nullptr)
        return E_POINTER;
    *ppFrame = static_cast<::IOleInPlaceFrame*>(this);
    // The frame pointer handed out is a reference the control will release. The null document
    // window beside it tells the control that frame and document window are the same.
    AddRef();
    *ppDoc = nullptr;
    ::GetClientRect(m_window, lprcPosRect);
    *lprcClipRect = *lprcPosRect;
    lpFrameInfo->fMDIApp = FALSE;
    // Looked up at each call, since the host window's top-level ancestor changes when it is moved
    // to another parent.
    lpFrameInfo->hwndFrame = ::GetAncestor(m_window, GA_ROOT);
    lpFrameInfo->haccel = nullptr;
    lpFrameInfo->cAccelEntries = 0;
    return S_OK;
}

::HRESULT ControlSite::Scroll(::SIZE) {
    return S_OK;
}

::HRESULT ControlSite::OnUIDeactivate(::BOOL) {
    return S_OK;
}

::HRESULT ControlSite::OnInPlaceDeactivate() {
    return S_OK;
}

::HRESULT ControlSite::DiscardUndoState() {
    return S_OK;
}

::HRESULT ControlSite::DeactivateAndUndo() {
    return S_OK;
}

::HRESULT ControlSite::OnPosRectChange(::LPCRECT) {
    // The rectangle the control proposes is ignored; its place follows from the host window's
    // client area.
    return S_OK;
}

::HRESULT ControlSite::GetBorder(::LPRECT) {
    // No border space is given for toolbars, here or in RequestBorderSpace, so the whole client
    // area stays with the page.
    return INPLACE_E_NOTOOLSPACE;
}

::HRESULT ControlSite::RequestBorderSpace(::LPCBORDERWIDTHS) {
    return INPLACE_E_NOTOOLSPACE;
}

::HRESULT ControlSite::SetBorderSpace(::LPCBORDERWIDTHS) {
    return S_OK;
}

::HRESULT ControlSite::SetActiveObject(::IOleInPlaceActiveObject*, ::LPCOLESTR) {
    // The active object is not kept, so there is no reference to drop later.
    return S_OK;
}

::HRESULT ControlSite::InsertMenus(::HMENU, ::LPOLEMENUGROUPWIDTHS) {
    return S_OK;
}

::HRESULT ControlSite::SetMenu(::HMENU, ::HOLEMENU, ::HWND) {
    return S_OK;
}

::HRESULT ControlSite::RemoveMenus(::HMENU) {
    return S_OK;
}

::HRESULT ControlSite::SetStatusText(::LPCOLESTR) {
    return S_OK;
}

::HRESULT ControlSite::EnableModeless(::BOOL) {
    return S_OK;
}

::HRESULT ControlSite::TranslateAccelerator(::LPMSG, ::WORD) {
    // S_FALSE says the frame did not use the keystroke, which leaves it to be handled elsewhere.
    return S_FALSE;
}

}  // namespace mshtml
