#include "ui/LoginDlg.h"

#include "browser/CustomOccManager.h"
#include "browser/ImpIDispatch.h"
#include "platform/MessageLoop.h"
#include "platform/Scale.h"
#include "platform/StartupTrace.h"
#include "ui/LaunchFlow.h"
#include "ui/LoginActiveDlg.h"

namespace {

constexpr int kDialogTemplate = 102;
constexpr unsigned kIcon = 128;
constexpr int kBrowserDialogTemplate = 132;

}  // namespace

CLoginDlg::CLoginDlg() : platform::Dialog(kDialogTemplate), m_hIcon(platform::LoadIcon(kIcon)) {
    // The skin decodes while the windows are being made; OnInitDialog's Load takes it.
    m_skin.m_png.DecodeAhead(kSkinImage);
}

CLoginDlg::~CLoginDlg() = default;

bool CLoginDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    SetWindowText(u"Varnosk");
    m_skin.m_hLayeredWnd = this;
    if (m_hIcon) {
        SetIcon(*m_hIcon, true);
        SetIcon(*m_hIcon, false);
    }

    // The skin first, on the screen before the browser dialog is made: that starts the
    // hosted browser, which takes longer than everything else here (the WebBrowser control
    // on Windows, where nothing reaches the screen until the message loop has run).
    if (ShowSkin()) {
        // Where this window was put: the rectangle the window system reports may not have
        // caught up by then, and the browser dialog leads moves at first.
        const platform::Rect placed = GetWindowRect();
        platform::Post([alive = std::weak_ptr<int>(m_alive), this, placed] {
            if (!alive.expired() && IsWindow() && !m_pActiveDlg) MakeBrowserDialog(&placed);
        });
        CallAfterFirstFrame([] { platform::TraceMark("skin-shown"); });
    } else {
        MakeBrowserDialog(nullptr);
    }
    return true;
}

void CLoginDlg::MakeBrowserDialog(const platform::Rect* over) {
    m_pActiveDlg = std::make_unique<CLoginActiveDlg>(this);
    m_pActiveDlg->m_pLaunchFlow = m_pLaunchFlow;
    m_pActiveDlg->Create(kBrowserDialogTemplate, this);
    if (over != nullptr) m_pActiveDlg->MoveWindow(*over, true);
    m_pActiveDlg->ShowWindow(SW_SHOWNORMAL);
    // From here on the page's AppLogin calls reach the browser dialog. The scripting
    // object is the one the hosted browsers hand out (theApp.m_pExternal).
    const CCustomOccManager* sites = AfxGetControlContainer();
    if (CImpIDispatch* external = sites != nullptr ? sites->External() : nullptr)
        external->m_pOwner = m_pActiveDlg.get();
    // The layer's windows have neither caption nor frame, so there is no caption to
    // remove here.
}

bool CLoginDlg::ShowSkin() {
    if (!m_skin.m_png.Load(kSkinImage)) return false;
    const int w = m_skin.m_png.m_pImage->Width(), h = m_skin.m_png.m_pImage->Height();
    // Shown smaller where the screen cannot hold it; the browser dialog takes the same scale.
    SetScale(platform::FitScale(platform::Size{w, h}));
    MoveWindow(0, 0, Scaled(w), Scaled(h), true);
    CenterWindow();
    // The window keeps its own copy of the picture (on the X server, or the Windows
    // layered surface), redraws and rescales from it: the decoded one here would only
    // take memory for the whole run.
    if (!m_skin.PaintLayered()) return true;
    m_skin.m_png.Empty();
    ShowWindow(SW_SHOWNORMAL);
    return true;
}

int CLoginDlg::OnCreate() {
    return platform::Dialog::OnCreate() == -1 ? -1 : 0;
}

int CLoginDlg::OnNcHitTest(platform::Point screen) {
    m_bMainLeadsMove = 1;
    const int code = DefaultHitTest(screen);
    // Pressing anywhere on the visible image drags the whole window.
    return code == HTCLIENT ? HTCAPTION : code;
}

void CLoginDlg::OnMove(int, int) {
    if (m_bMainLeadsMove != 0 && m_pActiveDlg) CarryAlong(*m_pActiveDlg);
}

void CLoginDlg::OnShowWindow(bool show, int status) {
    platform::Dialog::OnShowWindow(show, status);
    if (m_pActiveDlg && m_pActiveDlg->IsWindow())
        m_pActiveDlg->ShowWindow(show ? SW_SHOWNORMAL : SW_HIDE);
}

void CLoginDlg::OnPaint(platform::Canvas& canvas) {
    // The layered surface is the window's appearance; paint only stands in where there is
    // none: minimised, or when the skin could not be loaded (a plain dark window).
    if (!IsIconic() && m_skin.HasSkin()) return;
    const platform::Rect client = GetClientRect();
    canvas.Fill(RGB(0x0A, 0x0D, 0x20));
    if (!m_hIcon) return;
    const int cx = m_hIcon->Width(), cy = m_hIcon->Height();
    const int x = (client.Width() - cx + 1) / 2, y = (client.Height() - cy + 1) / 2;
    canvas.DrawImage(*m_hIcon, x, y);
}

void CLoginDlg::OnClose() {
    // The window manager's close asks as the close button does; while the login's download
    // or launch runs, or another modal window of the program is up, it ends the run at once.
    const bool asks = m_pActiveDlg && m_pActiveDlg->IsWindow();
    const bool busy = (m_pLaunchFlow != nullptr && m_pLaunchFlow->Running()) ||
                      (asks && platform::ModalWindowShown() && !m_pActiveDlg->IsConfirming());
    if (asks && !busy)
        m_pActiveDlg->OnClose();
    else
        EndDialog(IDOK);
}
