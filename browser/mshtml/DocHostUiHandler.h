#pragma once
// The control's questions about its look and its page's reach: no context menu, no
// scroll bars and no 3-D border, and window.external is the program's scripting object.
// A part of the control's site: its references are the site's. Where it answers
// E_NOTIMPL the control's own behaviour applies, and out-parameters are not written.

#include <mshtmhst.h>

#include "browser/DocHostUIHandler.h"

namespace mshtml {

class DocHostUiHandler final : public ::IDocHostUIHandler {
public:
    // outer: the site this handler belongs to; external: what GetExternal hands out
    // (null: pages get none). Neither is owned.
    DocHostUiHandler(::IUnknown& outer, ::IDispatch* external);

    ::HRESULT STDMETHODCALLTYPE QueryInterface(const ::IID& riid, void** ppv) override;
    ::ULONG STDMETHODCALLTYPE AddRef() override;
    ::ULONG STDMETHODCALLTYPE Release() override;

    ::HRESULT STDMETHODCALLTYPE ShowContextMenu(::DWORD, ::POINT*, ::IUnknown*,
                                                ::IDispatch*) override;
    ::HRESULT STDMETHODCALLTYPE GetHostInfo(::DOCHOSTUIINFO* pInfo) override;
    ::HRESULT STDMETHODCALLTYPE ShowUI(::DWORD, ::IOleInPlaceActiveObject*, ::IOleCommandTarget*,
                                       ::IOleInPlaceFrame*, ::IOleInPlaceUIWindow*) override;
    ::HRESULT STDMETHODCALLTYPE HideUI() override;
    ::HRESULT STDMETHODCALLTYPE UpdateUI() override;
    ::HRESULT STDMETHODCALLTYPE EnableModeless(::BOOL) override;
    ::HRESULT STDMETHODCALLTYPE OnDocWindowActivate(::BOOL) override;
    ::HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(::BOOL) override;
    ::HRESULT STDMETHODCALLTYPE ResizeBorder(::LPCRECT, ::IOleInPlaceUIWindow*, ::BOOL) override;
    ::HRESULT STDMETHODCALLTYPE TranslateAccelerator(::LPMSG, const ::GUID*, ::DWORD) override;
    ::HRESULT STDMETHODCALLTYPE GetOptionKeyPath(::LPOLESTR*, ::DWORD) override;
    ::HRESULT STDMETHODCALLTYPE GetDropTarget(::IDropTarget*, ::IDropTarget**) override;
    ::HRESULT STDMETHODCALLTYPE GetExternal(::IDispatch** ppDispatch) override;
    ::HRESULT STDMETHODCALLTYPE TranslateUrl(::DWORD, ::LPWSTR, ::LPWSTR*) override;
    ::HRESULT STDMETHODCALLTYPE FilterDataObject(::IDataObject*, ::IDataObject**) override;

private:
    ::IUnknown& m_outer;
    ::IDispatch* m_external;
    // The answers every engine's host gives; the external is ours (ExternalDispatch).
    const ::DocHostUIHandler m_answers{nullptr};
};

}  // namespace mshtml
