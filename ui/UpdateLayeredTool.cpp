#include "ui/UpdateLayeredTool.h"

#include <new>

UpdateLayeredTool* UpdateLayeredTool::s_pInstance = nullptr;

UpdateLayeredTool* UpdateLayeredTool::Instance() {
    if (s_pInstance) return s_pInstance;
    // Never released: the entry points stay valid until the process ends.
    UpdateLayeredTool* tool = new (std::nothrow) UpdateLayeredTool();
    if (!tool) return nullptr;
    tool->Bind();
    s_pInstance = tool;
    return s_pInstance;
}

void UpdateLayeredTool::Bind() {
    // A tool made without a display keeps both entry points null, and is not bound again.
    m_hDisplay = gdk_display_get_default();
    if (!m_hDisplay) return;
    if (platform::HasPerPixelAlpha()) m_pfnUpdateLayeredWindow = &platform::UpdateLayeredWindow;
    if (gdk_display_supports_shapes(m_hDisplay) && gdk_display_supports_input_shapes(m_hDisplay))
        m_pfnSetLayeredWindowAttributes = &platform::SetLayeredWindowAttributes;
}
