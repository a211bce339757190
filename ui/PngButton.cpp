#include "ui/PngButton.h"

#include "ui/GdiPlusPng.h"

namespace {

// Hover shows as soon as the mouse rests on the button.
constexpr unsigned kHoverTime = 1;

}  // namespace

CPngButton::~CPngButton() {
    // The image first, then the surface that draws it.
    m_pImage.reset();
    m_pGraphics.reset();
}

void CPngButton::PreSubclassWindow() {
    ModifyStyle(0, BS_OWNERDRAW);
    SetCursor("pointer");
    platform::Button::PreSubclassWindow();
}

void CPngButton::SetPngImage(unsigned nID) {
    m_pImage = LoadPngImage(nID);
    m_nImageWidth = m_pImage ? m_pImage->Width() : 0;
    m_nImageHeight = m_pImage ? m_pImage->Height() : 0;
    // A strip 120 pixels high gives frames of 30; a failed load gives 0, so the button is sized to
    // nothing.
    m_nFrameHeight = m_nImageHeight / 4;

    const platform::Rect r = GetClientRectInParent();
    MoveWindow(r.left, r.top, m_nImageWidth, m_nFrameHeight);
    BringToTop();
    m_pGraphics = m_pImage ? platform::Graphics::FromImage(*m_pImage) : nullptr;
    Invalidate();
}

void CPngButton::DrawItem(const platform::DRAWITEMSTRUCT& item) {
    if (!m_pGraphics || !m_pImage) return;
    // The keyboard's focus shows as the pointer's hover does: in the skin's own picture.
    const bool lit = m_bHover != 0 || (item.itemState & ODS_FOCUS) != 0;
    const auto frame =
        static_cast<int>(ChoosePngButtonFrame((item.itemState & ODS_SELECTED) != 0, lit));
    const int h = m_nFrameHeight;
    m_pGraphics->DrawImageRectRect(*item.hDC, platform::Rect{0, 0, m_nImageWidth, h},
                                   platform::Rect{0, frame * h, m_nImageWidth, (frame + 1) * h});
}

void CPngButton::OnMouseMove(platform::Point point) {
    PngButtonTracking::OnMove(
        [this] { return TrackMouseEvent(TME_HOVER | TME_LEAVE, kHoverTime); });
    platform::Button::OnMouseMove(point);
}

void CPngButton::OnMouseHover() {
    if (PngButtonTracking::OnHover()) Invalidate();
}

void CPngButton::OnMouseLeave() {
    if (PngButtonTracking::OnLeave()) Invalidate();
}

void CPngButton::OnLButtonDown(platform::Point point) {
    Invalidate();
    platform::Button::OnLButtonDown(point);
}

void CPngButton::OnLButtonUp(platform::Point point) {
    Invalidate();
    platform::Button::OnLButtonUp(point);
}
