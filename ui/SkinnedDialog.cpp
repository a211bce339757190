#include "ui/SkinnedDialog.h"

#include "platform/Bitmap.h"

CSkinnedDialog::CSkinnedDialog(int templateId, unsigned backgroundBitmap)
    : platform::Dialog(templateId), m_backgroundBitmap(backgroundBitmap) {}

CSkinnedDialog::~CSkinnedDialog() = default;

bool CSkinnedDialog::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    m_bmpBackground = platform::LoadBitmap(m_backgroundBitmap);
    m_titleFont.CreatePointFont(120, u"Arial");
    m_staticTitle.SetFont(&m_titleFont, true);
    return true;
}

void CSkinnedDialog::OnPaint(cairo_t* cr) {
    if (IsIconic() || !m_bmpBackground || m_bmpBackground->Surface() == nullptr) return;
    const platform::Rect client = GetClientRect();
    const int w = m_bmpBackground->Width(), h = m_bmpBackground->Height();
    if (w <= 0 || h <= 0) return;
    cairo_save(cr);
    cairo_scale(cr, static_cast<double>(client.Width()) / w,
                static_cast<double>(client.Height()) / h);
    cairo_set_source_surface(cr, m_bmpBackground->Surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
}

std::optional<platform::COLORREF> CSkinnedDialog::OnCtlColorStatic(platform::ChildWindow* control,
                                                                   platform::CtlColorDC* dc) {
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
