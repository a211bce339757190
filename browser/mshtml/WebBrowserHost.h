#pragma once
// One WebBrowser control in a host window: made, placed and navigated; its events judged
// (PageJudge) and handed on as the browser's events; the top-level document's links
// connected through HTMLElementEvents2 for the player's clicks.

#include <exdisp.h>
#include <mshtml.h>
#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "browser/ImpIDispatch.h"
#include "browser/mshtml/BrowserEventSink.h"
#include "browser/mshtml/ComPtr.h"
#include "browser/mshtml/DocumentLinks.h"
#include "browser/mshtml/PageJudge.h"

namespace mshtml {

class ControlSite;

class WebBrowserHost final : public BrowserEventHandler {
public:
    WebBrowserHost();
    ~WebBrowserHost();
    WebBrowserHost(const WebBrowserHost&) = delete;
    WebBrowserHost& operator=(const WebBrowserHost&) = delete;

    // Places a new control over the client area of window, its pages' window.external
    // being external for trusted callers (null: none; not owned, outlives the control).
    // False when the system has no control.
    bool Create(::HWND window, CImpIDispatch* external);
    // Follows the host window's client area.
    void Resize();
    // Lets the control go, before its host window does.
    void Close();
    bool Navigate(std::u16string_view url);
    // The pages' zoom, as a factor of their own size: kept for every later page too.
    void SetZoom(double scale);
    // Every BeforeNavigate2 the control reported, and whether the host cancelled it.
    using BeforeNavigateObserver = std::function<void(const std::u16string& url, bool cancelled)>;
    void SetBeforeNavigateObserver(BeforeNavigateObserver observer) {
        m_beforeNavigateObserver = std::move(observer);
    }
    // Where the error page's retry goes.
    void SetStartAddress(std::u16string_view url);
    PageJudge& Judge() { return m_judge; }
    // The control, once made; not referenced.
    ::IWebBrowser2* Browser() const { return m_browser.Get(); }
    // The top-level document's links, for HtmlDocument (DocumentOver).
    std::weak_ptr<DocumentLinks> Links() const;

    // BrowserEventHandler
    bool OnBeforeNavigate2(::IDispatch* frame, const std::u16string& url) override;
    void OnNavigateComplete2(::IDispatch* frame, const std::u16string& url) override;
    void OnDocumentComplete(::IDispatch* frame, const std::u16string& url) override;
    bool OnNavigateError(::IDispatch* frame, const std::u16string& url, long status) override;
    void OnNewWindow3(const std::u16string& url, bool userInited) override;

private:
    class TopLinks;

    bool IsTop(::IDispatch* frame) const;
    // The addresses of the page's documents, first's first (when given); an entry that
    // could not be read is empty, and so never trusted.
    std::vector<std::string> PageDocuments(::IDispatch* first) const;
    void ShowErrorPage();
    void WriteErrorPage();
    void ApplyZoom();

    ::HWND m_window = nullptr;
    ComPtr<::IDispatch> m_external;
    ComPtr<ControlSite> m_site;
    ComPtr<::IOleObject> m_object;
    ComPtr<::IWebBrowser2> m_browser;
    ComPtr<BrowserEventSink> m_events;
    ComPtr<::IConnectionPoint> m_eventsPoint;
    ::DWORD m_eventsCookie = 0;
    PageJudge m_judge;
    BeforeNavigateObserver m_beforeNavigateObserver;
    bool m_errorPagePending = false;
    long m_zoomPercent = 100;
    std::shared_ptr<TopLinks> m_links;
};

}  // namespace mshtml
