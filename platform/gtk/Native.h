#pragma once
// The GTK objects behind the opaque handles of the faces, for the backend (and tests).

#include <gtk/gtk.h>

#include "platform/NativeHandle.h"

namespace platform::gtk {

inline GtkWindow* ToGtk(NativeWindow window) {
    return reinterpret_cast<GtkWindow*>(window);
}
inline GtkWidget* ToGtk(NativeControl control) {
    return reinterpret_cast<GtkWidget*>(control);
}
inline NativeWindow FromGtk(GtkWindow* window) {
    return reinterpret_cast<NativeWindow>(window);
}
inline NativeControl FromGtk(GtkWidget* widget) {
    return reinterpret_cast<NativeControl>(widget);
}

}  // namespace platform::gtk
