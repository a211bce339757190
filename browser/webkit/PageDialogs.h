#pragma once
// What pages may ask of the player beyond the page itself. Printing and full screen are
// refused (the launcher has no full-screen mode); file and colour choosers open only
// for a click in a trusted frame with trusted ancestors, owned by the program's window; an HTTP
// authentication request from a host that is not trusted is cancelled; alert, confirm
// and prompt from a trusted frame (whose ancestors are trusted too) show as the
// program's own message box with the program's title, and from any other frame are
// answered as if dismissed, without a word to the player.

#include <webkit2/webkit2.h>

#include <cstdint>
#include <optional>

namespace platform {
class Window;
}

class PageDialogs {
public:
    // container: the window that holds the view; its boxes are owned by it and titled
    // like the program's main window.
    explicit PageDialogs(platform::Window* container) : m_container(container) {}
    ~PageDialogs();
    PageDialogs(const PageDialogs&) = delete;
    PageDialogs& operator=(const PageDialogs&) = delete;

    void Attach(WebKitWebView* view);
    void SetContainer(platform::Window* container) { m_container = container; }

private:
    static void OnDialogMessage(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                gpointer self);
    static gboolean OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self);
    static gboolean OnPrint(WebKitWebView*, WebKitPrintOperation*, gpointer);
    static gboolean OnAuthenticate(WebKitWebView*, WebKitAuthenticationRequest* request, gpointer);
    static gboolean OnFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer self);
    static gboolean OnColorChooser(WebKitWebView*, WebKitColorChooserRequest* request,
                                   GdkRectangle*, gpointer self);
    static gboolean OnFullscreen(WebKitWebView*, gpointer);
    // Whether a trusted frame's click announced the chooser now asked for; takes it.
    bool TakeTrustedChooser();
    void Show(WebKitScriptDialog* dialog) const;

    platform::Window* m_container;
    WebKitUserContentManager* m_content = nullptr;  // referenced while attached
    // Whether the frame that announced the coming dialog is trusted; empty when none did.
    std::optional<bool> m_announced;
    // When a trusted frame's click on a chooser's input was reported (monotonic µs).
    std::int64_t m_trustedChooserAt = -1;
};
