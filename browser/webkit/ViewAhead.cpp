#include "browser/webkit/ViewAhead.h"

#include "browser/webkit/WebBrowser2.h"
#include "platform/StartupTrace.h"
#include "platform/Utf8.h"

CViewAhead::CViewAhead(std::u16string_view url) : m_url(url) {
    platform::TraceMark("browser-start");
    m_view = CWebBrowser2::MakeView(nullptr);
    g_object_ref_sink(m_view);
    webkit_web_view_load_uri(m_view, platform::ToUtf8(m_url).c_str());
}

CViewAhead::~CViewAhead() {
    if (m_view == nullptr) return;
    gtk_widget_destroy(GTK_WIDGET(m_view));
    g_object_unref(m_view);
}

WebKitWebView* CViewAhead::Take(std::u16string_view url) {
    if (m_view == nullptr || url != m_url) return nullptr;
    WebKitWebView* view = m_view;
    m_view = nullptr;
    return view;
}
