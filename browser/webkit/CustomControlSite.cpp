#include "browser/webkit/CustomControlSite.h"

#include <new>
#include <string>

#include "browser/CustomOccManager.h"
#include "browser/NavigationRules.h"
#include "browser/PageScripts.h"
#include "browser/webkit/DownloadRefusal.h"
#include "browser/webkit/ExternalBridge.h"
#include "browser/webkit/TlsFailure.h"
#include "browser/webkit/WebContext.h"
#include "platform/Diagnostics.h"

namespace {
constexpr char kSiteKey[] = "varnosk-control-site";
}

// The manager hands out the site of the engine that the program is built with.
CCustomControlSite* CCustomOccManager::CreateSite(platform::Window* container) {
    // The browser's widget takes it over (CCustomControlSite::CreateControl).
    // NOLINTNEXTLINE(cppcoreguidelines-owning-memory)
    return new (std::nothrow) CCustomControlSite(container, this);
}

CCustomControlSite::CCustomControlSite(platform::Window* container,
                                       const CCustomOccManager* manager)
    : m_xDocHostUIHandler(manager), m_pContainer(container), m_dialogs(container) {}

void CCustomControlSite::SetContainer(platform::Window* container) {
    m_pContainer = container;
    m_dialogs.SetContainer(container);
}

CCustomControlSite* CCustomControlSite::SiteOf(WebKitWebView* view) {
    return static_cast<CCustomControlSite*>(g_object_get_data(G_OBJECT(view), kSiteKey));
}

CCustomControlSite::~CCustomControlSite() = default;

WebKitWebView* CCustomControlSite::CreateControl() {
    WebKitWebView* view = WEBKIT_WEB_VIEW(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", ProgramWebContext(), nullptr));
    g_object_set_data_full(G_OBJECT(view), kSiteKey, this, [](gpointer site) {
        delete static_cast<CCustomControlSite*>(site);  // NOLINT(cppcoreguidelines-owning-memory)
    });
    ApplySettings(view);
    ApplyHostInfo(view);
    RefusePageDownloads(view);
    ShowTlsFailures(view);
    g_signal_connect(view, "context-menu", G_CALLBACK(OnContextMenu), this);
    g_signal_connect(view, "load-failed", G_CALLBACK(OnLoadFailed), nullptr);
    m_dialogs.Attach(view);
    // The page's window.external is whatever the host hands out, asked afresh for
    // every request.
    AttachExternalBridge(view, [this]() -> platform::IDispatch* {
        platform::IDispatch* external = nullptr;
        m_xDocHostUIHandler.GetExternal(&external);
        return external;
    });
    return view;
}

void CCustomControlSite::ApplySettings(WebKitWebView* view) const {
    WebKitSettings* settings = webkit_web_view_get_settings(view);
    // Measured under Xvfb: without accelerated compositing the web process needs about
    // 65 MiB less (86 instead of 152 MiB PSS) and the portal page loads as fast; a
    // 631 x 446 login page has no use for the GPU.
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    // There is no way back in the launcher, and a page restored from the back-forward
    // cache would skip the document-start scripts that report its events.
    webkit_settings_set_enable_page_cache(settings, FALSE);
    // The launcher has no full-screen mode: a frame given allowfullscreen would cover the
    // page and move both windows.
    webkit_settings_set_enable_fullscreen(settings, FALSE);
}

void CCustomControlSite::ApplyHostInfo(WebKitWebView* view) const {
    XDocHostUIHandler::DOCHOSTUIINFO info;
    m_xDocHostUIHandler.GetHostInfo(&info);
    // A web view draws no three-dimensional border of its own, so NO3DBORDER needs
    // nothing; SCROLL_NO becomes a user style sheet for the page and all its frames.
    if (info.dwFlags & XDocHostUIHandler::DOCHOSTUIFLAG_SCROLL_NO) {
        WebKitUserStyleSheet* sheet = webkit_user_style_sheet_new(
            page_scripts::kNoScrollBars, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
            WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
        webkit_user_content_manager_add_style_sheet(webkit_web_view_get_user_content_manager(view),
                                                    sheet);
        webkit_user_style_sheet_unref(sheet);
    }
}

gboolean CCustomControlSite::OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                           WebKitHitTestResult*, gpointer self) {
    const auto* site = static_cast<CCustomControlSite*>(self);
    return site->m_xDocHostUIHandler.ShowContextMenu() == S_OK;
}

// The retry starts over from the portal, wherever the failed address was.
std::string CCustomControlSite::RetryAddress(WebKitWebView* view, const char* failingUri) {
    const auto* home = static_cast<const char*>(g_object_get_data(G_OBJECT(view), kHomeAddressKey));
    const char* retry = home != nullptr ? home : failingUri;
    return retry != nullptr ? retry : "";
}

gboolean CCustomControlSite::OnLoadFailed(WebKitWebView* view, WebKitLoadEvent,
                                          const char* failingUri, GError* error, gpointer) {
    // A load given up on purpose (a new navigation, a response not to be shown) is no
    // failure to show.
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
        g_error_matches(error, WEBKIT_POLICY_ERROR,
                        WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
        return FALSE;
    platform::Diagnose(
        "page failed: " + platform::AddressForLog(failingUri != nullptr ? failingUri : "") + ": " +
        (error != nullptr ? error->message : "unknown error"));
    // The main frame never shows another host, not even its error: the portal stays.
    const std::string retry = RetryAddress(view, failingUri);
    if (!MayShowInMainFrame(failingUri != nullptr ? failingUri : "", retry)) return TRUE;
    const std::string page = page_scripts::LoadErrorPage(retry);
    webkit_web_view_load_alternate_html(view, page.c_str(), failingUri, nullptr);
    return TRUE;
}
