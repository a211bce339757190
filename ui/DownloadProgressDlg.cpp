#include "ui/DownloadProgressDlg.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/Bitmap.h"
#include "ui/DownloadProgressText.h"
#include "ui/PngButtonStartup.h"

namespace {

constexpr int IDC_TITLE = 1002;
constexpr int IDC_FIGURES = 1003;
constexpr int IDC_PERCENT = 1004;
constexpr int IDC_STATUS = 1007;
constexpr int IDC_CANCEL = 1009;
constexpr unsigned IDB_BACKGROUND = 181;
constexpr unsigned IDP_CANCEL = 182;

// Pixels in the client area; the groove is part of the background bitmap.
constexpr int kWidth = 320, kHeight = 138;
constexpr platform::Rect kTitle{100, 10, 220, 40};
constexpr platform::Rect kFigures{26, 44, 216, 60};
constexpr platform::Rect kPercent{216, 44, 294, 60};
constexpr platform::Rect kGroove{24, 64, 296, 76};
constexpr platform::Rect kStatus{26, 80, 294, 96};
constexpr platform::Point kCancel{123, 104};

constexpr platform::COLORREF kWhite = platform::RGB(255, 255, 255);
constexpr platform::COLORREF kGoldLight = platform::RGB(255, 231, 166);

void Place(platform::ChildWindow& control, const platform::Rect& r) {
    control.MoveWindow(r.left, r.top, r.Width(), r.Height());
}

void SetTextIfChanged(platform::StaticText& control, const std::u16string& text) {
    if (control.GetWindowText() != text) control.SetWindowText(text);
}

}  // namespace

CDownloadProgressDlg::CDownloadProgressDlg(launch::LauncherDownloadJob& job)
    : platform::Dialog(IDD), m_job(job) {}

CDownloadProgressDlg::~CDownloadProgressDlg() {
    DestroyWindow();
}

launch::DownloadWaitEnd CDownloadProgressDlg::RunDownload(platform::Window* owner) {
    if (!Create(owner)) return launch::WaitForDownload(m_job, nullptr);
    // The keyboard goes to it, so that Escape cancels.
    gtk_window_present(GetSafeHwnd());
    if (m_stacking) m_stacking->Schedule();
    const launch::DownloadWaitEnd end = launch::WaitForDownload(m_job, this);
    DestroyWindow();
    return end;
}

void CDownloadProgressDlg::DoDataExchange() {
    DDX_Control(IDC_CANCEL, m_btnCancel);
    DDX_Control(IDC_TITLE, m_staticTitle);
    DDX_Control(IDC_FIGURES, m_staticFigures);
    DDX_Control(IDC_PERCENT, m_staticPercent);
    DDX_Control(IDC_STATUS, m_staticStatus);
}

bool CDownloadProgressDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    m_bmpBackground = platform::LoadBitmap(IDB_BACKGROUND);
    StartImageLayerFor(m_btnCancel);
    m_btnCancel.SetPngImage(IDP_CANCEL);
    m_btnCancel.MoveWindow(kCancel.x, kCancel.y, m_btnCancel.m_nImageWidth,
                           m_btnCancel.m_nFrameHeight);
    m_btnCancel.SetAccessibleName(u"取消");

    m_titleFont.CreatePointFont(120, u"Arial");
    m_staticTitle.SetFont(&m_titleFont, true);
    m_staticTitle.SetWindowText(std::u16string(kDownloadHeading));
    SetWindowText(std::u16string(kDownloadHeading));
    Place(m_staticTitle, kTitle);
    Place(m_staticFigures, kFigures);
    Place(m_staticPercent, kPercent);
    Place(m_staticStatus, kStatus);

    PlaceOverOwner();
    m_stacking.emplace([this] { KeepStacking(); });
    return true;
}

// Above the main window and its pop-ups (the browser dialog), whichever of them the
// player clicks last, and below any question or box of the program. The window manager
// raises a clicked window over its siblings and may map a question just above its own
// parent, so the stacking is checked whenever it changes and put right again. A
// modal hint would keep the window up by itself, but makes some window managers lift
// the main window over the browser dialog; staying above every window of the desktop
// would cover other programs too.
void CDownloadProgressDlg::KeepStacking() {
    GtkWidget* widget = GTK_WIDGET(GetSafeHwnd());
    GdkWindow* mine = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
    GtkWindow* owner = m_follow != nullptr ? m_follow->GetSafeHwnd() : nullptr;
    if (mine == nullptr || owner == nullptr || !gdk_window_is_viewable(mine)) return;
    // Bottom to top; windows of other programs carry no widget.
    GList* stack = gdk_screen_get_window_stack(gtk_widget_get_screen(widget));
    bool seenMine = false, questionShown = false;
    GdkWindow* coveringPopup = nullptr;  // the highest of the owner's that lies above
    GdkWindow* questionBelow = nullptr;  // the lowest modal window that lies beneath
    for (GList* l = stack; l != nullptr; l = l->next) {
        auto* gdk = static_cast<GdkWindow*>(l->data);
        gpointer data = nullptr;
        gdk_window_get_user_data(gdk, &data);
        if (gdk == mine) {
            seenMine = true;
        } else if (data != nullptr && GTK_IS_WINDOW(data) && gdk_window_is_viewable(gdk)) {
            GtkWindow* other = GTK_WINDOW(data);
            if (gtk_window_get_modal(other)) {
                questionShown = true;
                if (!seenMine && questionBelow == nullptr) questionBelow = gdk;
            } else if (seenMine &&
                       (other == owner || gtk_window_get_transient_for(other) == owner)) {
                coveringPopup = gdk;
            }
        }
    }
    // While a question is up, only its being on top counts: the window manager may keep
    // it together with its parent, and this window would else chase it.
    if (questionBelow != nullptr)
        gdk_window_restack(mine, questionBelow, FALSE);
    else if (coveringPopup != nullptr && !questionShown)
        gdk_window_restack(mine, coveringPopup, TRUE);
    g_list_free_full(stack, g_object_unref);
}

// Centred over the main window, and moved along whenever it moves.
void CDownloadProgressDlg::PlaceOverOwner() {
    MoveWindow(0, 0, kWidth, kHeight);
    CenterWindow();
    m_follow = GetOwner();
    if (m_follow == nullptr || m_follow->GetSafeHwnd() == nullptr) return;
    m_followHandler = g_signal_connect(m_follow->GetSafeHwnd(), "configure-event",
                                       G_CALLBACK(OnOwnerConfigure), this);
    FollowOwner();
}

gboolean CDownloadProgressDlg::OnOwnerConfigure(GtkWidget*, GdkEventConfigure*, gpointer self) {
    static_cast<CDownloadProgressDlg*>(self)->FollowOwner();
    return FALSE;
}

void CDownloadProgressDlg::FollowOwner() {
    GdkWindow* gdk = m_follow != nullptr && m_follow->GetSafeHwnd() != nullptr
                         ? gtk_widget_get_window(GTK_WIDGET(m_follow->GetSafeHwnd()))
                         : nullptr;
    if (gdk == nullptr || !gdk_window_is_viewable(gdk)) return;
    platform::Point origin;
    gdk_window_get_origin(gdk, &origin.x, &origin.y);
    if (m_followOrigin && *m_followOrigin != origin) {
        const platform::Rect r = GetWindowRect();
        MoveWindow(r.left + origin.x - m_followOrigin->x, r.top + origin.y - m_followOrigin->y,
                   r.Width(), r.Height(), false);
    }
    m_followOrigin = origin;
}

void CDownloadProgressDlg::OnDestroy() {
    if (m_followHandler != 0 && m_follow != nullptr && m_follow->GetSafeHwnd() != nullptr)
        g_signal_handler_disconnect(m_follow->GetSafeHwnd(), m_followHandler);
    m_followHandler = 0;
    m_follow = nullptr;
    m_stacking.reset();
    platform::Dialog::OnDestroy();
}

void CDownloadProgressDlg::OnCancel() {
    m_job.Cancel();
    ShowProgress(m_job.Snapshot());
}

void CDownloadProgressDlg::OnCommand(int id, int code) {
    if (id == IDC_CANCEL && code == platform::BN_CLICKED) OnCancel();
}

void CDownloadProgressDlg::ShowProgress(const launch::DownloadSnapshot& s) {
    if (!IsWindow()) return;
    const auto now = std::chrono::steady_clock::now();
    m_speed.Add(now, s.received);
    const std::u16string title = ProgressTitle(s);
    if (GetWindowText() != title) SetWindowText(title);

    const bool bytesShown = s.received > 0 || s.phase == launch::DownloadPhase::Receiving;
    SetTextIfChanged(m_staticFigures, bytesShown ? ProgressFigures(s) : std::u16string());
    const std::optional<int> percent = ProgressPercent(s.received, s.total);
    SetTextIfChanged(m_staticPercent, FormatPercent(percent));
    SetTextIfChanged(m_staticStatus, ProgressStatus(s, m_speed.BytesPerSecond(), now));

    m_indeterminate = s.total == 0 && s.phase == launch::DownloadPhase::Receiving;
    m_fraction = percent ? std::min(1.0, static_cast<double>(s.received) / s.total) : 0;
    Invalidate();
}

void CDownloadProgressDlg::OnPaint(cairo_t* cr) {
    if (IsIconic() || !m_bmpBackground || m_bmpBackground->Surface() == nullptr) return;
    cairo_save(cr);
    cairo_set_source_surface(cr, m_bmpBackground->Surface(), 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
    PaintBar(cr);
}

// Gold from the left for the share received; with no total, a short run that sweeps
// across the groove.
void CDownloadProgressDlg::PaintBar(cairo_t* cr) const {
    const double x = kGroove.left + 2, y = kGroove.top + 2;
    const double w = kGroove.Width() - 4, h = kGroove.Height() - 4;
    double from = 0, to = m_fraction;
    if (m_indeterminate) {
        const double t =
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        from = std::fmod(t / 2, 1.25) - 0.25;
        to = from + 0.25;
    }
    from = std::clamp(from, 0.0, 1.0) * w;
    to = std::clamp(to, 0.0, 1.0) * w;
    if (to - from < 1) return;
    const double r = h / 2;
    cairo_save(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + to - r, y + r, r, -M_PI / 2, M_PI / 2);
    cairo_arc(cr, x + from + r, y + r, r, M_PI / 2, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_pattern_t* gold = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(gold, 0, 1.0, 0.906, 0.651);
    cairo_pattern_add_color_stop_rgb(gold, 0.5, 0.851, 0.663, 0.306);
    cairo_pattern_add_color_stop_rgb(gold, 1, 0.478, 0.306, 0.086);
    cairo_set_source(cr, gold);
    cairo_fill(cr);
    cairo_pattern_destroy(gold);
    cairo_restore(cr);
}

std::optional<platform::COLORREF> CDownloadProgressDlg::OnCtlColorStatic(
    platform::ChildWindow* control, platform::CtlColorDC* dc) {
    const std::optional<platform::COLORREF> base = platform::Dialog::OnCtlColorStatic(control, dc);
    const int id = control != nullptr ? control->GetDlgCtrlID() : 0;
    if (id != IDC_TITLE && id != IDC_FIGURES && id != IDC_PERCENT && id != IDC_STATUS) return base;
    // Straight over the background bitmap.
    dc->textColor = id == IDC_PERCENT ? kGoldLight : kWhite;
    return std::nullopt;
}

launch::DownloadWaitEnd ShowDownloadProgress(launch::LauncherDownloadJob& job) {
    platform::Window* main = platform::MainWindow();
    if (main == nullptr || !main->IsWindow()) return launch::WaitForDownload(job, nullptr);
    CDownloadProgressDlg dialog(job);
    return dialog.RunDownload(main);
}
