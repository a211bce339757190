#pragma once
// The native objects behind our windows, opaque above the backends: what a window handle
// is to the windows built on the layer.

namespace platform {

// A top-level window's native window (a GtkWindow with GTK, an HWND on Windows).
struct NativeWindowObject;
using NativeWindow = NativeWindowObject*;

// A child control's native control (a GtkWidget with GTK, a child HWND on Windows).
struct NativeControlObject;
using NativeControl = NativeControlObject*;

}  // namespace platform
