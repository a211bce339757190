/*
 * Makes a web view and starts its load in the constructor, so that a browser asking for the same
 * address can take the view over with its load under way.
 */
#include "browser/webkit/ViewAhead.h"

#include <utility>

#include "browser/webkit/HostedView.h"
#include "platform/StartupTrace.h"
#include "platform/Utf8.h"

CViewAhead::View::~View() {
    if (m_view == nullptr) return;
    gtk_widget_destroy(GTK_WIDGET(m_view));
    g_object_unref(m_view);
}

WebKitWebView* CViewAhead::View::Release() {
    return std::exchange(m_view, nullptr);
}

CViewAhead::CViewAhead(std::u16string_view url) : m_url(url) {
    platform::TraceMark("browser-start");
    WebKitWebView* view = MakeHostedView(nullptr);
    // Turns the floating reference into an owned one, which View then holds.
    g_object_ref_sink(view);
    m_view = std::make_unique<View>(view);
    webkit_web_view_load_uri(view, platform::ToUtf8(m_url).c_str());
}

CViewAhead::~CViewAhead() = default;

std::unique_ptr<CViewAhead::View> CViewAhead::Take(std::u16string_view url) {
    // Another address leaves the view here, to be destroyed with this object. After a successful
    // Take, a second one yields null.
    if (url != m_url) return nullptr;
    return std::move(m_view);
}
