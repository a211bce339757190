#pragma once
// The WebBrowser control in an OLE container of our own, in place in a window of ours:
// the client site, the in-place site and frame, and the sink of its DWebBrowserEvents2.
// Navigations go through the rules before they start (BeforeNavigate.h).

#include <exdisp.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

class WebBrowserHost {
public:
    // Every BeforeNavigate2 the control reported, and whether the host cancelled it.
    using BeforeNavigateObserver = std::function<void(const std::u16string& url, bool cancelled)>;

    WebBrowserHost();
    ~WebBrowserHost();
    WebBrowserHost(const WebBrowserHost&) = delete;
    WebBrowserHost& operator=(const WebBrowserHost&) = delete;

    // Creates the control in parent at rect (parent's client coordinates); startAddress is
    // the portal's, whose origin the main frame may show whatever the trust list says.
    bool Create(HWND parent, const RECT& rect, std::string startAddress);
    bool Navigate(const std::u16string& url);
    void SetBeforeNavigateObserver(BeforeNavigateObserver observer);
    IWebBrowser2* Browser() const;

    class Site;

private:
    std::unique_ptr<Site> m_site;
};
