#include "ui/UpdateLayeredTool.h"

UpdateLayeredTool* UpdateLayeredTool::Instance() {
    // Destroyed at exit, after the last window: it holds nothing but the entry points.
    static UpdateLayeredTool tool;
    return &tool;
}

UpdateLayeredTool::UpdateLayeredTool() {
    // Made without a display, the tool keeps both entry points null, and is not bound again.
    if (platform::HasPerPixelAlpha()) m_pfnUpdateLayeredWindow = &platform::UpdateLayeredWindow;
    if (platform::CanShapeWindows())
        m_pfnSetLayeredWindowAttributes = &platform::SetLayeredWindowAttributes;
}
