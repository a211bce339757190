/*
 * Shows a running download in a skinned window and passes a cancel on to the job. ShowProgress
 * turns each snapshot into the texts and the bar's state, m_fraction and m_indeterminate, then
 * asks for a repaint; OnPaint draws the skin and has PaintBar draw from that stored state. The
 * speed meter takes its samples from the same calls, so its figures rest on ShowProgress being
 * called regularly.
 */
#include "ui/DownloadProgressDlg.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "ui/DownloadProgressText.h"
#include "ui/PngButtonStartup.h"

namespace {

constexpr int IDC_FIGURES = 1003;
constexpr int IDC_PERCENT = 1004;
constexpr int IDC_STATUS = 1007;
constexpr unsigned IDB_BACKGROUND = 181;
constexpr unsigned IDP_CANCEL = 182;

// Design units in the client area; the groove is part of the background bitmap.
constexpr int kWidth = 320, kHeight = 138;
constexpr platform::Rect kTitle{100, 10, 220, 40};
constexpr platform::Rect kFigures{26, 44, 216, 60};
constexpr platform::Rect kPercent{216, 44, 294, 60};
constexpr platform::Rect kGroove{24, 64, 296, 76};
constexpr platform::Rect kStatus{26, 80, 294, 96};
constexpr platform::Point kCancel{123, 104};

constexpr platform::COLORREF kWhite = RGB(255, 255, 255);
constexpr platform::COLORREF kGoldLight = RGB(255, 231, 166);

void Place(platform::ChildWindow& control, const platform::Rect& r) {
    control.MoveWindow(r.left, r.top, r.Width(), r.Height());
}

// Snapshots come several times a second, mostly with the same texts; an equal text is not set
// again.
void SetTextIfChanged(platform::StaticText& control, const std::u16string& text) {
    if (control.GetWindowText() != text) control.SetWindowText(text);
}

}  // namespace

// Only a reference to the job is kept, so the job must outlive the dialog.
CDownloadProgressDlg::CDownloadProgressDlg(launch::LauncherDownloadJob& job)
    : CSkinnedDialog(IDD, IDB_BACKGROUND), m_job(job) {}

CDownloadProgressDlg::~CDownloadProgressDlg() {
    // Done here, while the members and this class's overrides still exist.
    DestroyWindow();
}

bool CDownloadProgressDlg::Open(platform::Window* owner) {
    if (!Create(owner)) return false;
    // The keyboard goes to it, so that Escape cancels.
    SetActiveWindow();
    RestackSoon();
    return true;
}

void CDownloadProgressDlg::DoDataExchange() {
    DDX_Control(IDC_CANCEL, m_btnCancel);
    DDX_Control(IDC_TITLE, m_staticTitle);
    DDX_Control(IDC_FIGURES, m_staticFigures);
    DDX_Control(IDC_PERCENT, m_staticPercent);
    DDX_Control(IDC_STATUS, m_staticStatus);
}

bool CDownloadProgressDlg::OnInitDialog() {
    CSkinnedDialog::OnInitDialog();
    StartImageLayerFor(m_btnCancel);
    m_btnCancel.SetPngImage(IDP_CANCEL);
    // The size is read from the button's image fields, so the picture has to be set first.
    m_btnCancel.MoveWindow(kCancel.x, kCancel.y, m_btnCancel.m_nImageWidth,
                           m_btnCancel.m_nFrameHeight);
    m_btnCancel.SetAccessibleName(u"取消");

    m_staticTitle.SetWindowText(std::u16string(kDownloadHeading));
    SetWindowText(std::u16string(kDownloadHeading));
    Place(m_staticTitle, kTitle);
    Place(m_staticFigures, kFigures);
    Place(m_staticPercent, kPercent);
    Place(m_staticStatus, kStatus);

    PlaceOverOwner();
    // Above the main window and its pop-ups (the browser dialog), whichever of them the
    // player clicks last, and below any question or box of the program.
    SetPopupStacking(platform::PopupStacking::AboveOwnerAndPopups);
    return true;
}

// Centred over the main window, and moved along whenever it moves.
void CDownloadProgressDlg::PlaceOverOwner() {
    // The window's own size goes through Scaled, while Place hands the controls plain design
    // units. Centring needs the final size, so it comes after.
    MoveWindow(0, 0, Scaled(kWidth), Scaled(kHeight));
    CenterWindow();
    MoveWithOwner(true);
}

// Leaves the window open: the job is asked to stop, and a fresh snapshot is shown at once instead
// of at the next tick.
void CDownloadProgressDlg::OnCancel() {
    m_job.Cancel();
    ShowProgress(m_job.Snapshot());
}

void CDownloadProgressDlg::OnCommand(int id, int code) {
    if (id == IDC_CANCEL && code == BN_CLICKED) OnCancel();
}

void CDownloadProgressDlg::ShowProgress(const launch::DownloadSnapshot& s) {
    if (!IsWindow()) return;
    const auto now = std::chrono::steady_clock::now();
    m_speed.Add(now, s.received);
    const std::u16string title = ProgressTitle(s);
    if (GetWindowText() != title) SetWindowText(title);

    // Before the first byte the figures stay blank while connecting; after a break they remain,
    // since received is then above zero.
    const bool bytesShown = s.received > 0 || s.phase == launch::DownloadPhase::Receiving;
    SetTextIfChanged(m_staticFigures, bytesShown ? ProgressFigures(s) : std::u16string());
    const std::optional<int> percent = ProgressPercent(s.received, s.total);
    SetTextIfChanged(m_staticPercent, FormatPercent(percent));
    SetTextIfChanged(m_staticStatus, ProgressStatus(s, m_speed.BytesPerSecond(), now,
                                                    m_speed.SteadyBytesPerSecond()));

    m_indeterminate = s.total == 0 && s.phase == launch::DownloadPhase::Receiving;
    // percent is empty exactly when total is 0, so the division never meets a zero. The bar uses
    // the exact share, not the whole percent: 50 of 200 bytes gives 0.25.
    m_fraction =
        percent ? std::min(1.0, static_cast<double>(s.received) / static_cast<double>(s.total)) : 0;
    // Needed even when no text changed, because the sweeping run takes its position from the clock
    // at paint time.
    Invalidate();
}

void CDownloadProgressDlg::OnPaint(platform::Canvas& canvas) {
    if (IsIconic() || !m_bmpBackground || !m_bmpBackground->HasPixels()) return;
    CSkinnedDialog::OnPaint(canvas);
    canvas.Save();
    // The skin is painted before the scaling, the bar after it, so PaintBar can work in design
    // units.
    canvas.Scale(Scale(), Scale());
    PaintBar(canvas);
    canvas.Restore();
}

// Gold from the left for the share received; with no total, a short run that sweeps
// across the groove.
void CDownloadProgressDlg::PaintBar(platform::Canvas& canvas) const {
    // Two units inside the groove on each side: the bar starts at 26, 66 and is at most 268 wide
    // and 8 high.
    const double x = kGroove.left + 2, y = kGroove.top + 2;
    const double w = kGroove.Width() - 4, h = kGroove.Height() - 4;
    double from = 0, to = m_fraction;
    if (m_indeterminate) {
        const double t =
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        // One sweep takes 2.5 seconds, with from running from -0.25 up to 1. At t = 1.25 the run
        // covers 0.375 to 0.625, which is 100.5 to 167.5 units.
        from = std::fmod(t / 2, 1.25) - 0.25;
        to = from + 0.25;
    }
    // Clamping both ends lets the run slide in at the left edge and out at the right instead of
    // leaving the groove.
    from = std::clamp(from, 0.0, 1.0) * w;
    to = std::clamp(to, 0.0, 1.0) * w;
    if (to - from < 1) return;
    constexpr platform::GradientStop kGold[] = {
        {0, RGB(255, 231, 166)}, {0.5, RGB(217, 169, 78)}, {1, RGB(122, 78, 22)}};
    canvas.FillRoundBar(x + from, y, to - from, h, kGold);
}

// Straight over the background bitmap.
std::optional<platform::COLORREF> CDownloadProgressDlg::SkinTextColor(int id) const {
    if (id == IDC_PERCENT) return kGoldLight;
    if (id == IDC_FIGURES || id == IDC_STATUS) return kWhite;
    return CSkinnedDialog::SkinTextColor(id);
}

std::unique_ptr<launch::DownloadView> OpenDownloadProgress(launch::LauncherDownloadJob& job,
                                                           platform::Window& owner) {
    if (!owner.IsWindow()) return nullptr;
    auto dialog = std::make_unique<CDownloadProgressDlg>(job);
    // On failure the half-made dialog is destroyed on return, and the caller gets null, which
    // DownloadWatch accepts as a view.
    if (!dialog->Open(&owner)) return nullptr;
    return dialog;
}
