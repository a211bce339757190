#pragma once
// An input method context for a web view whose GTK context takes the view's toplevel
// window as its client window. GTK's XIM module asks for the X window of its client
// window, which turns the web view's own window into a native child window; the page
// is never painted into that child, so the view stays an empty rectangle. The toplevel
// is native already, so nothing changes in the window tree.

#include <webkit2/webkit2.h>

namespace browser {

// Gives the view the context (from then on for the view's life).
void UseToplevelInputMethod(WebKitWebView* view);

}  // namespace browser
