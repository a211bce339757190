#include "browser/webkit/HostedView.h"

#include <string>

#include "browser/CustomOccManager.h"
#include "browser/PageScripts.h"
#include "browser/webkit/CustomControlSite.h"
#include "browser/webkit/ToplevelInputMethod.h"
#include "browser/webkit/WebContext.h"
#include "platform/InputMethod.h"

namespace {

// The page's first field (or, going back, its last) for keyboard focus that Tab brings
// into the view: WebKit gives the view the focus but none of the page's elements, after
// the focus had left the page, so typed keys would go nowhere.
constexpr char kFocusFirst[] = R"((back => {
  const fields = [...document.querySelectorAll(
      'input, select, textarea, button, a[href], [tabindex]:not([tabindex="-1"])')]
    .filter(e => !e.disabled && e.getClientRects().length > 0);
  const field = back ? fields[fields.length - 1] : fields[0];
  if (field && !field.contains(document.activeElement)) field.focus();
}))";

gboolean OnFocusInSignal(GtkWidget* view, GdkEventFocus*, gpointer) {
    GdkEvent* current = gtk_get_current_event();
    if (current == nullptr) return FALSE;
    guint keyval = 0;
    GdkModifierType state{};
    if (gdk_event_get_event_type(current) == GDK_KEY_PRESS &&
        gdk_event_get_keyval(current, &keyval) &&
        (keyval == GDK_KEY_Tab || keyval == GDK_KEY_ISO_Left_Tab || keyval == GDK_KEY_KP_Tab)) {
        gdk_event_get_state(current, &state);
        const bool back = keyval == GDK_KEY_ISO_Left_Tab || (state & GDK_SHIFT_MASK) != 0;
        const std::string script = std::string(kFocusFirst) + (back ? "(true)" : "(false)");
        webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view), script.c_str(), -1,
                                            page_scripts::kWorld, nullptr, nullptr, nullptr,
                                            nullptr);
    }
    gdk_event_free(current);
    return FALSE;
}

}  // namespace

WebKitWebView* MakeHostedView(platform::Window* container) {
    // The registered manager's site sets the browser up; without one the view keeps
    // WebKit's defaults.
    CCustomOccManager* manager = AfxGetControlContainer();
    CCustomControlSite* site = manager != nullptr ? manager->CreateSite(container) : nullptr;
    WebKitWebView* view = site != nullptr
                              ? site->CreateControl()
                              : WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context",
                                                             ProgramWebContext(), nullptr));
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
    webkit_user_content_manager_register_script_message_handler_in_world(
        content, page_scripts::kFrameHandler, page_scripts::kWorld);
    webkit_user_content_manager_register_script_message_handler_in_world(
        content, page_scripts::kLinkHandler, page_scripts::kWorld);
    WebKitUserScript* script = webkit_user_script_new_for_world(
        page_scripts::kDocumentStart, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, page_scripts::kWorld, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    if (platform::InputMethodIsXim()) browser::UseToplevelInputMethod(view);
    g_signal_connect(view, "focus-in-event", G_CALLBACK(OnFocusInSignal), nullptr);
    return view;
}

namespace {

// WebKit zooms pages by the desktop's font scaling (Xft.dpi, 96 dots per inch a unit) on
// top of the zoom level it is given; the launcher's page sits in a fixed frame, so only
// the launcher's own scale may zoom it.
double FontScaling() {
    gint dpi = -1;
    g_object_get(gtk_settings_get_default(), "gtk-xft-dpi", &dpi, nullptr);
    return dpi > 0 ? dpi / 1024.0 / 96.0 : 1.0;
}

}  // namespace

void ZoomToScale(WebKitWebView* view, double scale) {
    webkit_web_view_set_zoom_level(view, scale / FontScaling());
}
