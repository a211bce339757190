#pragma once
// The input method the GUI uses. GTK's XIM module needs a window of the X server's own
// for its input context, so it turns the web view's window into a native child window;
// in a per-pixel-alpha window that child stays an empty, see-through rectangle over the
// page, which is then never seen. Where no XIM server runs, XIM brings nothing but the
// compose key, which GTK's built-in context has as well: XIM is replaced by it then.
// Modules of other frameworks (ibus, fcitx) keep their own windows and are left alone.

namespace platform {

// Before GTK starts: an explicit GTK_IM_MODULE=xim with no XIM server to serve it.
void ChooseInputMethodBeforeGui();
// Once GTK runs: GTK's own choice (by locale or desktop setting) fell on XIM with no
// server to serve it.
void ChooseInputMethodAfterGui();

}  // namespace platform
