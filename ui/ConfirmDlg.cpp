#include "ui/ConfirmDlg.h"

#include "ui/PngButtonStartup.h"

namespace {

constexpr int IDC_MESSAGE = 1003;
constexpr int IDC_CONFIRM = 1008;
constexpr unsigned IDB_BACKGROUND = 177;
constexpr unsigned IDP_CONFIRM = 175;
constexpr unsigned IDP_CANCEL = 176;

}  // namespace

CConfirmDlg::CConfirmDlg() : CSkinnedDialog(IDD, IDB_BACKGROUND) {}

CConfirmDlg::~CConfirmDlg() = default;

void CConfirmDlg::DoDataExchange() {
    DDX_Control(IDC_CONFIRM, m_btnOK);
    DDX_Control(IDC_CANCEL, m_btnCancel);
    DDX_Control(IDC_TITLE, m_staticTitle);
    DDX_Control(IDC_MESSAGE, m_staticMessage);
}

bool CConfirmDlg::OnInitDialog() {
    CSkinnedDialog::OnInitDialog();

    StartImageLayerFor(m_btnOK);
    m_btnOK.SetPngImage(IDP_CONFIRM);
    StartImageLayerFor(m_btnCancel);
    m_btnCancel.SetPngImage(IDP_CANCEL);

    // Design units, whatever the template's size in dialog units.
    MoveWindow(0, 0, Scaled(256), Scaled(110));
    CenterWindow();
    // Both buttons reach past the right edge; the cancel button, raised last, lies above
    // the confirm button from x 140 on.
    m_btnOK.MoveWindow(40, 72, 256, 26);
    m_btnCancel.MoveWindow(140, 72, 256, 26);
    m_btnOK.SetAccessibleName(u"确定");
    m_btnCancel.SetAccessibleName(u"取消");

    SetTexts();
    m_staticTitle.MoveWindow(79, 10, 100, 30);
    m_staticMessage.MoveWindow(28, 34, 200, 66);
    return true;
}

void CConfirmDlg::SetTexts() {
    switch (m_nMode) {
        case 0:
            m_staticTitle.SetWindowText(u"关闭游戏");
            m_staticMessage.SetWindowText(u"确定要退出游戏吗?");
            break;
        case 1:
            m_staticTitle.SetWindowText(u"选服");
            m_staticMessage.SetWindowText(u"是否退出当前游戏，重新选择新服务器?");
            break;
        default:
            break;  // the template's texts stay
    }
}

void CConfirmDlg::OnCommand(int id, int code) {
    if (code != BN_CLICKED) return;
    if (id == IDC_CONFIRM)
        OnOK();
    else if (id == IDC_CANCEL)
        OnCancel();
}

// White text straight over the background bitmap.
std::optional<platform::COLORREF> CConfirmDlg::SkinTextColor(int id) const {
    if (id == IDC_MESSAGE) return RGB(255, 255, 255);
    return CSkinnedDialog::SkinTextColor(id);
}
