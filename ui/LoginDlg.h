#pragma once
// The main window: nothing on the screen but its artwork, a borderless per-pixel-alpha
// window in the shape of PNG 155, centred, and the program's taskbar entry "Varnosk". It
// lays the browser dialog exactly over itself and keeps the two in step while either is
// dragged: the window whose hit test came last leads, and only the leader's move handler
// moves the other.

#include <memory>

#include "platform/Dialog.h"
#include "platform/Icon.h"
#include "ui/LayeredSkin.h"

class CLoginActiveDlg;
class LaunchFlow;

class CLoginDlg : public platform::Dialog {
public:
    // The window's artwork, PNG 155.
    static constexpr unsigned kSkinImage = 155;

    CLoginDlg();
    ~CLoginDlg() override;

    // The icon to show while the minimised window is dragged.
    const platform::Image* OnQueryDragIcon() const { return m_hIcon.get(); }

    // The application icon, icon 128.
    platform::IconPtr m_hIcon;
    // 1 while this window leads moves (its own hit test came last), 0 while the browser
    // dialog leads.
    int m_bMainLeadsMove = 0;
    // The browser dialog, created by OnInitDialog; the application destroys it after the
    // modal run (and this window's destructor otherwise).
    std::unique_ptr<CLoginActiveDlg> m_pActiveDlg;
    // PNG 155 and this window.
    CLayeredSkin m_skin;
    // The login's launch, handed over by the application before the modal run and passed
    // on to the browser dialog; not owned.
    LaunchFlow* m_pLaunchFlow = nullptr;

protected:
    // Window messages, as the window layer delivers them.
    int OnCreate() override;
    int OnNcHitTest(platform::Point screen) override;
    void OnMove(int x, int y) override;
    void OnShowWindow(bool show, int status) override;
    void OnPaint(platform::Canvas& canvas) override;
    void OnClose() override;
    bool OnInitDialog() override;
    // Enter and Escape leave the window open.
    void OnOK() override {}
    void OnCancel() override {}

private:
    // Loads the skin, sizes and centres the window to it and shows it; false without a
    // skin to show.
    bool ShowSkin();
    // Makes and shows the browser dialog, laid on that rectangle (the skin's) if given.
    void MakeBrowserDialog(const platform::Rect* over);

    // Tells the task that makes the browser dialog whether this window still exists.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
