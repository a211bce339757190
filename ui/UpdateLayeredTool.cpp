#include "ui/UpdateLayeredTool.h"

UpdateLayeredTool* UpdateLayeredTool::Instance() {
    // Destroyed at exit, after the last window: it holds nothing but the entry points.
    static UpdateLayeredTool tool;
    return &tool;
}

UpdateLayeredTool::UpdateLayeredTool() {
    // Made without a display, the tool keeps both entry points null, and is not bound again.
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr) return;
    if (platform::HasPerPixelAlpha()) m_pfnUpdateLayeredWindow = &platform::UpdateLayeredWindow;
    if (gdk_display_supports_shapes(display) && gdk_display_supports_input_shapes(display))
        m_pfnSetLayeredWindowAttributes = &platform::SetLayeredWindowAttributes;
}
