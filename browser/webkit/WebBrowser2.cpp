/*
 * Forwards the control's calls to its BrowserHost. The control comes about in two ways: Create
 * makes the holder widget and attaches it to a parent, while a dialog template asks for the widget
 * through CreateControlWidget and then calls PreSubclassWindow. Either way the host is told to
 * start only once the holder exists.
 */
#include "browser/WebBrowser2.h"

#include "browser/webkit/BrowserHost.h"
#include "platform/Window.h"
#include "platform/gtk/Native.h"

CWebBrowser2::CWebBrowser2() : m_host(std::make_unique<BrowserHost>(*this)) {}

CWebBrowser2::~CWebBrowser2() = default;

bool CWebBrowser2::Create(platform::Window* parent, int id, const platform::Rect& rect,
                          bool visible) {
    // Nothing is made without a live parent window, and the caller sees false.
    if (parent == nullptr || !parent->IsWindow()) return false;
    Attach(parent, id, platform::gtk::FromGtk(m_host->CreateHolder()), rect, visible);
    m_host->StartWhenShown();
    return true;
}

platform::NativeControl CWebBrowser2::CreateControlWidget(const platform::DialogItem&) {
    return platform::gtk::FromGtk(m_host->CreateHolder());
}

void CWebBrowser2::PreSubclassWindow() {
    m_host->StartWhenShown();
}

void CWebBrowser2::SetEventSink(DWebBrowserEvents2* browserEvents,
                                HTMLElementEvents2* elementEvents) {
    m_host->SetEventSink({browserEvents, elementEvents});
}

void CWebBrowser2::Navigate(std::u16string_view url) {
    m_host->Navigate(url);
}

HtmlDocument CWebBrowser2::GetDocument() const {
    return m_host->GetDocument();
}

bool CWebBrowser2::IsAcceptedCodeCallback() const {
    return m_host->IsAcceptedCodeCallback();
}

void CWebBrowser2::SetStartAddress(std::u16string_view url) {
    m_host->SetStartAddress(url);
}

void CWebBrowser2::OnScaleChanged() {
    platform::ChildWindow::OnScaleChanged();
    m_host->OnScaleChanged(Scale());
}

// Until the view has been made, focus goes to the control's own widget, so callers need not wait
// for the view.
platform::NativeControl CWebBrowser2::FocusWidget() const {
    WebKitWebView* view = m_host->View();
    return view != nullptr ? platform::gtk::FromGtk(GTK_WIDGET(view)) : GetSafeHwnd();
}
