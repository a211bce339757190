#pragma once
// The control's DWebBrowserEvents2, read from their late-bound arguments and handed on in
// the program's terms; the handler's answer to a navigation goes back as Cancel.

#include "browser/mshtml/EventDispatch.h"

#include <string>

namespace mshtml {

class BrowserEventHandler {
public:
    // frame: the browser object of the frame the event is about (the control's own for
    // the top-level page); not referenced. True to cancel.
    virtual bool OnBeforeNavigate2(::IDispatch* frame, const std::u16string& url) = 0;
    virtual void OnNavigateComplete2(::IDispatch* frame, const std::u16string& url) = 0;
    virtual void OnDocumentComplete(::IDispatch* frame, const std::u16string& url) = 0;
    // True to cancel the control's own error page.
    virtual bool OnNavigateError(::IDispatch* frame, const std::u16string& url, long status) = 0;
    // userInited: the window was asked for by the player's click. The window is never
    // made here: the event is always cancelled.
    virtual void OnNewWindow3(const std::u16string& url, bool userInited) = 0;

protected:
    ~BrowserEventHandler() = default;
};

class BrowserEventSink final : public EventDispatch {
public:
    // handler: not owned, outlives the sink's connection. Made with one reference.
    explicit BrowserEventSink(BrowserEventHandler& handler);

    ::HRESULT STDMETHODCALLTYPE Invoke(::DISPID dispIdMember, const ::IID& riid, ::LCID lcid,
                                       ::WORD wFlags, ::DISPPARAMS* pDispParams,
                                       ::VARIANT* pVarResult, ::EXCEPINFO* pExcepInfo,
                                       ::UINT* puArgErr) override;

private:
    ~BrowserEventSink() override = default;

    BrowserEventHandler& m_handler;
};

}  // namespace mshtml
