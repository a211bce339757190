#include "ui/SkinnedDialog.h"

#include "platform/Bitmap.h"

CSkinnedDialog::CSkinnedDialog(int templateId, unsigned backgroundBitmap)
    : platform::Dialog(templateId), m_backgroundBitmap(backgroundBitmap) {}

CSkinnedDialog::~CSkinnedDialog() = default;

bool CSkinnedDialog::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    m_bmpBackground = platform::LoadBitmap(m_backgroundBitmap);
    // The size is in tenths of a point, so 120 is 12 points.
    m_titleFont.CreatePointFont(120, u"Arial");
    m_staticTitle.SetFont(&m_titleFont, true);
    return true;
}

void CSkinnedDialog::OnPaint(platform::Canvas& canvas) {
    if (IsIconic() || !m_bmpBackground || !m_bmpBackground->HasPixels()) return;
    // The bitmap stretched over the whole client area.
    canvas.CopyImageStretched(*m_bmpBackground, GetClientRect());
}

std::optional<platform::COLORREF> CSkinnedDialog::OnCtlColorStatic(platform::ChildWindow* control,
                                                                   platform::CtlColorDC* dc) {
    // The base handler runs first, so the text colour set below is the one that stays.
    const std::optional<platform::COLORREF> base = platform::Dialog::OnCtlColorStatic(control, dc);
    const std::optional<platform::COLORREF> text =
        control != nullptr ? SkinTextColor(control->GetDlgCtrlID()) : std::nullopt;
    if (!text) return base;
    // Straight over the background bitmap: no background of its own.
    dc->textColor = *text;
    return std::nullopt;
}

std::optional<platform::COLORREF> CSkinnedDialog::SkinTextColor(int id) const {
    if (id == IDC_TITLE) return RGB(255, 255, 255);
    return std::nullopt;
}
