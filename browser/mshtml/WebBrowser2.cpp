/*
 * Joins the program's browser window to BrowserHost, which does the work. A control is started
 * either by Create or, for a dialog item, by CreateControlWidget followed by PreSubclassWindow;
 * both make the holder window first, then set the zoom and start the host. The other methods hand
 * their arguments on.
 */
#include "browser/WebBrowser2.h"

#include "browser/CustomOccManager.h"
#include "browser/mshtml/BrowserHost.h"
#include "browser/mshtml/DocumentLinks.h"
#include "platform/Window.h"

CWebBrowser2::CWebBrowser2() : m_host(std::make_unique<BrowserHost>()) {}

CWebBrowser2::~CWebBrowser2() {
    // The control before its holder window.
    m_host->Stop();
    DestroyWindow();
}

bool CWebBrowser2::Create(platform::Window* parent, int id, const platform::Rect& rect,
                          bool visible) {
    if (parent == nullptr || !parent->IsWindow()) return false;
    const platform::NativeControl holder = m_host->CreateHolder();
    if (holder == nullptr) return false;
    // The holder must be attached before Scale is read and the control started, since both concern
    // this window.
    Attach(parent, id, holder, rect, visible);
    m_host->SetZoom(Scale());
    return m_host->Start();
}

platform::NativeControl CWebBrowser2::CreateControlWidget(const platform::DialogItem&) {
    return m_host->CreateHolder();
}

void CWebBrowser2::PreSubclassWindow() {
    // The dialog path's second half: the holder came from CreateControlWidget, so only zoom and
    // start remain.
    m_host->SetZoom(Scale());
    m_host->Start();
}

void CWebBrowser2::SetEventSink(DWebBrowserEvents2* browserEvents,
                                HTMLElementEvents2* elementEvents) {
    m_host->SetEventSinks({browserEvents, elementEvents});
}

void CWebBrowser2::Navigate(std::u16string_view url) {
    m_host->Navigate(url);
}

HtmlDocument CWebBrowser2::GetDocument() const {
    // The document gets the host's links, not the host itself.
    return mshtml::DocumentOver(m_host->Links());
}

bool CWebBrowser2::IsAcceptedCodeCallback() const {
    return m_host->IsAcceptedCodeCallback();
}

void CWebBrowser2::SetStartAddress(std::u16string_view url) {
    m_host->SetStartAddress(url);
}

void CWebBrowser2::OnScaleChanged() {
    platform::ChildWindow::OnScaleChanged();
    m_host->SetZoom(Scale());
}

platform::NativeControl CWebBrowser2::FocusWidget() const {
    // Until the control has a window of its own, the holder stands in for it.
    const platform::NativeControl control = m_host->ControlWindow();
    return control != nullptr ? control : GetSafeHwnd();
}

// The control's site is the host's own OLE container (mshtml::ControlSite), made with the
// control: no site object of this kind exists on Windows.
CCustomControlSite* CCustomOccManager::CreateSite(platform::Window*) {
    return nullptr;
}
