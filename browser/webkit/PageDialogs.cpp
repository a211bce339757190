/*
 * Decides what becomes of the dialogs, choosers, password requests, printing and full screen that
 * pages ask for. The dialog and chooser signals do not say which frame is asking, so the decision
 * rests on a message the page scripts send beforehand: OnDialogMessage stores it, and the signal
 * handler that follows uses it up. Handlers return TRUE when the request is settled here and FALSE
 * to leave it to WebKit. Printing and full screen are refused for all pages, and refusals are
 * reported.
 */
#include "browser/webkit/PageDialogs.h"

#include <string>
#include <vector>

#include "browser/HostReports.h"
#include "browser/PageScripts.h"
#include "browser/Refusals.h"
#include "browser/webkit/JsValue.h"
#include "platform/MessageBox.h"
#include "platform/Utf8.h"
#include "platform/WinTypes.h"
#include "platform/Window.h"
#include "settings/Settings.h"

namespace {

// Adds a script that runs in all frames before the page's own scripts. With a null world it shares
// the page's world and its globals; with a named one it is isolated from them. The manager holds
// its own reference, so ours is dropped.
void AddScript(WebKitUserContentManager* content, const char* source, const char* world) {
    WebKitUserScript* script =
        world != nullptr
            ? webkit_user_script_new_for_world(source, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world,
                                               nullptr, nullptr)
            : webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                     WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
}

// The name is for the refusal report. A before-unload dialog would fall under the default, but
// OnScriptDialog answers it before asking for a name.
const char* DialogName(WebKitScriptDialogType type) {
    switch (type) {
        case WEBKIT_SCRIPT_DIALOG_CONFIRM:
            return "confirm";
        case WEBKIT_SCRIPT_DIALOG_PROMPT:
            return "prompt";
        default:
            return "alert";
    }
}

}  // namespace

PageDialogs::~PageDialogs() {
    // Null means that Attach never ran. Otherwise the reference taken there keeps the manager
    // valid here even when the view is already gone.
    if (m_content == nullptr) return;
    g_signal_handlers_disconnect_by_data(m_content, this);
    g_object_unref(m_content);
}

void PageDialogs::Attach(WebKitWebView* view) {
    g_signal_connect(view, "script-dialog", G_CALLBACK(OnScriptDialog), this);
    g_signal_connect(view, "print", G_CALLBACK(OnPrint), nullptr);
    g_signal_connect(view, "authenticate", G_CALLBACK(OnAuthenticate), nullptr);
    g_signal_connect(view, "run-file-chooser", G_CALLBACK(OnFileChooser), this);
    g_signal_connect(view, "run-color-chooser", G_CALLBACK(OnColorChooser), this);
    g_signal_connect(view, "enter-fullscreen", G_CALLBACK(OnFullscreen), nullptr);

    m_content =
        WEBKIT_USER_CONTENT_MANAGER(g_object_ref(webkit_web_view_get_user_content_manager(view)));
    // Connected before the handler is registered, so that no message can arrive while nobody
    // listens.
    g_signal_connect(m_content, "script-message-received::varnoskDialog",
                     G_CALLBACK(OnDialogMessage), this);
    webkit_user_content_manager_register_script_message_handler_in_world(
        m_content, page_scripts::kDialogHandler, page_scripts::kWorld);
    AddScript(m_content, page_scripts::kDialogWatch, page_scripts::kWorld);
    AddScript(m_content, page_scripts::kDialogAnnounce, nullptr);
}

void PageDialogs::OnDialogMessage(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                  gpointer self) {
    auto* dialogs = static_cast<PageDialogs*>(self);
    const auto report =
        host_reports::ReadDialogReport(JsJson(webkit_javascript_result_get_js_value(result)));
    using Event = host_reports::DialogReport::Event;
    if (report && report->event == Event::Chooser) {
        // The latest chooser report replaces the one before: a click in a stranger's frame sets -1
        // and so withdraws the trust of an earlier click. Dialog announcements are left as they
        // were.
        dialogs->m_trustedChooserAt =
            host_reports::IsTrustedChooser(report) ? g_get_monotonic_time() : -1;
        return;
    }
    // A void report announces a stranger's dialog.
    if (report && report->event == Event::End)
        dialogs->m_announced.reset();
    else
        dialogs->m_announced = host_reports::IsTrustedDialog(report);
}

gboolean PageDialogs::OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self) {
    auto* dialogs = static_cast<PageDialogs*>(self);
    // A dialog that nothing announced counts as a stranger's. The announcement is cleared whatever
    // the dialog's type, so it vouches for one dialog and not for the next.
    const bool trusted = dialogs->m_announced.value_or(false);
    dialogs->m_announced.reset();
    const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
    if (type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
        // A page never holds the player on it.
        webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
        return TRUE;
    }
    if (trusted) {
        dialogs->Show(dialog);
    } else {
        refusals::Report(refusals::Kind::Dialog, std::string("suppressed a ") + DialogName(type) +
                                                     " of a page outside the trusted hosts");
        // Unanswered, a confirm is false and a prompt null.
    }
    // TRUE also for a suppressed dialog, or WebKit would show its own in place of the program's.
    return TRUE;
}

// A prompt has no field in the program's box: OK gives its proposed text.
void PageDialogs::Show(WebKitScriptDialog* dialog) const {
    const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
    // The box takes its title from the outermost window in the chain of owners, so a browser
    // inside an owned dialog shows the main window's title. Without a container the title is
    // empty.
    const platform::Window* top = m_container;
    while (top != nullptr && top->GetOwner() != nullptr) top = top->GetOwner();
    const std::u16string title = top != nullptr ? top->GetWindowText() : u"";
    const unsigned buttons = type == WEBKIT_SCRIPT_DIALOG_ALERT ? MB_OK : MB_OKCANCEL;
    // The box returns only with the player's answer, so the dialog is answered before
    // OnScriptDialog returns; no reference is kept for answering it later.
    const int answer = platform::MessageBoxW(
        m_container, platform::FromUtf8(webkit_script_dialog_get_message(dialog)), title, buttons);
    if (type == WEBKIT_SCRIPT_DIALOG_CONFIRM)
        webkit_script_dialog_confirm_set_confirmed(dialog, answer == IDOK);
    // After Cancel the text is left unset, so the page gets null, which it can tell from an empty
    // text.
    if (type == WEBKIT_SCRIPT_DIALOG_PROMPT && answer == IDOK)
        webkit_script_dialog_prompt_set_text(dialog,
                                             webkit_script_dialog_prompt_get_default_text(dialog));
}

gboolean PageDialogs::OnPrint(WebKitWebView*, WebKitPrintOperation*, gpointer) {
    refusals::Report(refusals::Kind::Print, "refused a page's request to print");
    // TRUE keeps WebKit from opening its print dialog.
    return TRUE;
}

gboolean PageDialogs::OnAuthenticate(WebKitWebView*, WebKitAuthenticationRequest* request,
                                     gpointer) {
    // The player's own proxy may ask for the player's password as it always does.
    if (webkit_authentication_request_is_for_proxy(request)) return FALSE;
    WebKitSecurityOrigin* origin = webkit_authentication_request_get_security_origin(request);
    gchar* text = origin != nullptr ? webkit_security_origin_to_string(origin) : nullptr;
    // Without an origin, or without a text for it, there is nothing to check and the request
    // counts as untrusted.
    const bool trusted = text != nullptr && settings::IsTrustedAddress(text);
    g_free(text);
    if (origin != nullptr) webkit_security_origin_unref(origin);
    // For a trusted host WebKit goes on with its own password prompt.
    if (trusted) return FALSE;
    refusals::Report(refusals::Kind::Password,
                     "cancelled a password request of a host that is not trusted");
    webkit_authentication_request_cancel(request);
    return TRUE;
}

// Tells whether a trusted click has just asked for a chooser, and uses that click up. File and
// colour choosers share the one time, so a click serves a single chooser of either kind.
bool PageDialogs::TakeTrustedChooser() {
    // The click that opens a chooser comes just before it; an older one (a click whose
    // chooser never came) stands for nothing.
    constexpr std::int64_t kClickToChooser = G_USEC_PER_SEC;
    // Times are in microseconds. For a click at 5,000,000, a chooser at 5,400,000 is 400,000 later
    // and passes, while one at 6,000,000 is a full second later and does not. The first test keeps
    // -1, no click, from being taken for a time.
    const bool trusted =
        m_trustedChooserAt >= 0 && g_get_monotonic_time() - m_trustedChooserAt < kClickToChooser;
    m_trustedChooserAt = -1;
    return trusted;
}

// WebKit's own chooser, for a trusted frame, is a dialog of the program's window; a
// stranger's file chooser would hand the advert the player's file.
gboolean PageDialogs::OnFileChooser(WebKitWebView*, WebKitFileChooserRequest* request,
                                    gpointer self) {
    if (static_cast<PageDialogs*>(self)->TakeTrustedChooser()) return FALSE;
    refusals::Report(refusals::Kind::Chooser,
                     "refused a file chooser of a page outside the trusted hosts");
    // Cancelling tells the page's request that no file was chosen, and TRUE then keeps WebKit's
    // own chooser closed.
    webkit_file_chooser_request_cancel(request);
    return TRUE;
}

gboolean PageDialogs::OnColorChooser(WebKitWebView*, WebKitColorChooserRequest* request,
                                     GdkRectangle*, gpointer self) {
    if (static_cast<PageDialogs*>(self)->TakeTrustedChooser()) return FALSE;
    refusals::Report(refusals::Kind::Chooser,
                     "refused a colour chooser of a page outside the trusted hosts");
    webkit_color_chooser_request_cancel(request);
    return TRUE;
}

// Needs no state and asks for no trust: TRUE stops WebKit from going to full screen, whichever
// page asked.
gboolean PageDialogs::OnFullscreen(WebKitWebView*, gpointer) {
    refusals::Report(refusals::Kind::Fullscreen, "refused a page's request for full screen");
    return TRUE;
}
