#include "ui/LayeredSkin.h"

#include "platform/DialogTemplate.h"
#include "ui/UpdateLayeredTool.h"

bool CLayeredSkin::PaintLayered() {
    if (!m_png.m_pImage || !m_hLayeredWnd || !m_hLayeredWnd->IsWindow()) return false;
    const platform::Rect rect = m_hLayeredWnd->GetWindowRect();
    const platform::Point dst{rect.left, rect.top};
    const int w = m_png.m_pImage->Width(), h = m_png.m_pImage->Height();

    // The off-screen surface: the image copied unscaled to its origin (at the image's own
    // resolution), alpha kept, in the premultiplied 32-bit form that the per-pixel-alpha
    // update takes.
    const std::unique_ptr<platform::Image> surface = m_png.m_pImage->Copy();

    const std::uint32_t exStyle = m_hLayeredWnd->GetExStyle();
    if ((exStyle & WS_EX_LAYERED) == 0) m_hLayeredWnd->SetExStyle(exStyle | WS_EX_LAYERED);

    UpdateLayeredTool* tool = UpdateLayeredTool::Instance();
    if (!tool || !tool->m_pfnUpdateLayeredWindow ||
        !tool->m_pfnUpdateLayeredWindow(m_hLayeredWnd, surface.get(), dst, {w, h}))
        return false;
    m_bPainted = true;
    return true;
}
