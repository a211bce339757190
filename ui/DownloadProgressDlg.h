#pragma once
// The launcher download's progress window: small, borderless and skinned like the
// confirmation dialog (a bitmap background, white text, an image button), centred over
// the main window and moving with it. It shows the bytes received, the total when the
// server gave one, a bar, the speed, and the coming retry after a break. The cancel
// button, Escape and a close request cancel the download.
//
// It stands for the login, which goes on once the download has ended, but takes no
// input from the other windows: both skinned windows can still be dragged, minimised or
// closed meanwhile, and a login arriving meanwhile is refused by the login guard.

#include <memory>
#include <optional>

#include "launch/DownloadJob.h"
#include "platform/StaticText.h"
#include "ui/PngButton.h"
#include "ui/SkinnedDialog.h"
#include "ui/SpeedMeter.h"

class CDownloadProgressDlg : public CSkinnedDialog, public launch::DownloadView {
public:
    static constexpr int IDD = 180;

    explicit CDownloadProgressDlg(launch::LauncherDownloadJob& job);
    ~CDownloadProgressDlg() override;

    // Shows the window over owner, with the keyboard; false when it could not be made.
    // It goes with the object.
    bool Open(platform::Window* owner);

    void ShowProgress(const launch::DownloadSnapshot& snapshot) override;

    CPngButton m_btnCancel;
    platform::StaticText m_staticFigures;
    platform::StaticText m_staticPercent;
    platform::StaticText m_staticStatus;

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    void OnCommand(int id, int code) override;
    void OnPaint(platform::Canvas& canvas) override;
    std::optional<platform::COLORREF> SkinTextColor(int id) const override;
    // Enter leaves the window as it is; Escape and a close request cancel.
    void OnOK() override {}
    void OnCancel() override;

private:
    void PlaceOverOwner();
    void PaintBar(platform::Canvas& canvas) const;

    launch::LauncherDownloadJob& m_job;
    SpeedMeter m_speed;
    double m_fraction = 0;         // of the bar that is filled
    bool m_indeterminate = false;  // bytes arrive, but no total is known
};

// The progress window for job over owner (the main window); nothing while owner has no
// window, and the download then shows nothing.
std::unique_ptr<launch::DownloadView> OpenDownloadProgress(launch::LauncherDownloadJob& job,
                                                           platform::Window& owner);
