#pragma once
// The input method the GUI uses. GTK's XIM module needs a window of the X server's own
// for its input context, so it turns the web view's window into a native child window;
// the page is never painted into that child, which stays an empty rectangle over it.
// Where no XIM server runs, XIM brings nothing but the compose key, which GTK's built-in
// context has as well: XIM is replaced by it then. Where one runs, the web views give
// XIM their toplevel window instead (browser/webkit/ToplevelInputMethod). Modules of other
// frameworks (ibus, fcitx) keep their own windows and are left alone. On Windows the
// system's input methods serve every window: there is nothing to choose.

namespace platform {

// Before GTK starts: an explicit GTK_IM_MODULE=xim with no XIM server to serve it.
void ChooseInputMethodBeforeGui();
// Once GTK runs: GTK's own choice (by locale or desktop setting) fell on XIM with no
// server to serve it.
void ChooseInputMethodAfterGui();
// After ChooseInputMethodAfterGui: GTK's input contexts use XIM, served by a running server.
bool InputMethodIsXim();

}  // namespace platform
