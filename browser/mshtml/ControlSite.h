#pragma once
// Our OLE container for the WebBrowser control: the client site, the in-place site and
// the frame it asks for, as far as a control without menus or toolbars needs them, and
// the UI handler that the control finds through the site.

#include <oleidl.h>
#include <windows.h>

#include "browser/mshtml/DocHostUiHandler.h"

namespace mshtml {

class ControlSite final : public ::IOleClientSite,
                          public ::IOleInPlaceSite,
                          public ::IOleInPlaceFrame {
public:
    // window: the host window the control is placed in; external: the pages'
    // window.external (null: none). Neither is owned. Made with one reference.
    ControlSite(::HWND window, ::IDispatch* external);

    ::HRESULT STDMETHODCALLTYPE QueryInterface(const ::IID& riid, void** ppv) override;
    ::ULONG STDMETHODCALLTYPE AddRef() override;
    ::ULONG STDMETHODCALLTYPE Release() override;

    // IOleClientSite
    ::HRESULT STDMETHODCALLTYPE SaveObject() override;
    ::HRESULT STDMETHODCALLTYPE GetMoniker(::DWORD, ::DWORD, ::IMoniker** ppmk) override;
    ::HRESULT STDMETHODCALLTYPE GetContainer(::IOleContainer** ppContainer) override;
    ::HRESULT STDMETHODCALLTYPE ShowObject() override;
    ::HRESULT STDMETHODCALLTYPE OnShowWindow(::BOOL) override;
    ::HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override;

    // IOleWindow, for the in-place site and the frame alike
    ::HRESULT STDMETHODCALLTYPE GetWindow(::HWND* phwnd) override;
    ::HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(::BOOL) override;

    // IOleInPlaceSite
    ::HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override;
    ::HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override;
    ::HRESULT STDMETHODCALLTYPE OnUIActivate() override;
    ::HRESULT STDMETHODCALLTYPE GetWindowContext(::IOleInPlaceFrame** ppFrame,
                                                 ::IOleInPlaceUIWindow** ppDoc,
                                                 ::LPRECT lprcPosRect, ::LPRECT lprcClipRect,
                                                 ::LPOLEINPLACEFRAMEINFO lpFrameInfo) override;
    ::HRESULT STDMETHODCALLTYPE Scroll(::SIZE) override;
    ::HRESULT STDMETHODCALLTYPE OnUIDeactivate(::BOOL) override;
    ::HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override;
    ::HRESULT STDMETHODCALLTYPE DiscardUndoState() override;
    ::HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override;
    ::HRESULT STDMETHODCALLTYPE OnPosRectChange(::LPCRECT) override;

    // IOleInPlaceUIWindow, IOleInPlaceFrame
    ::HRESULT STDMETHODCALLTYPE GetBorder(::LPRECT) override;
    ::HRESULT STDMETHODCALLTYPE RequestBorderSpace(::LPCBORDERWIDTHS) override;
    ::HRESULT STDMETHODCALLTYPE SetBorderSpace(::LPCBORDERWIDTHS) override;
    ::HRESULT STDMETHODCALLTYPE SetActiveObject(::IOleInPlaceActiveObject*, ::LPCOLESTR) override;
    ::HRESULT STDMETHODCALLTYPE InsertMenus(::HMENU, ::LPOLEMENUGROUPWIDTHS) override;
    ::HRESULT STDMETHODCALLTYPE SetMenu(::HMENU, ::HOLEMENU, ::HWND) override;
    ::HRESULT STDMETHODCALLTYPE RemoveMenus(::HMENU) override;
    ::HRESULT STDMETHODCALLTYPE SetStatusText(::LPCOLESTR) override;
    ::HRESULT STDMETHODCALLTYPE EnableModeless(::BOOL) override;
    ::HRESULT STDMETHODCALLTYPE TranslateAccelerator(::LPMSG, ::WORD) override;

private:
    ~ControlSite() = default;

    ::LONG m_refs = 1;
    ::HWND m_window;
    DocHostUiHandler m_uiHandler;
};

}  // namespace mshtml
