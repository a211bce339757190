#pragma once
// The browser dialog: a borderless pop-up owned by the main window and laid exactly
// over it. Its own background is the colour key, so only the portal page and the two
// image buttons (minimise, close) show and take the mouse. It carries the browser's event handlers,
// the link click connections and the handler of the page's AppLogin ticket.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "browser/AppLoginSink.h"
#include "browser/BrowserEvents.h"
#include "browser/ElementConnection.h"
#include "browser/WebBrowser2.h"
#include "platform/Dialog.h"
#include "platform/WinTypes.h"
#include "ui/PngButton.h"

class CLoginDlg;
class LaunchFlow;

class CLoginActiveDlg : public platform::Dialog,
                        public DWebBrowserEvents2,
                        public HTMLElementEvents2,
                        public AppLoginSink {
public:
    static constexpr int IDD = 132;
    static constexpr int IDC_BROWSER = 1000;
    static constexpr int IDC_CLOSE = 1005;
    static constexpr int IDC_MINIMIZE = 1006;
    // Where the browser and the buttons lie, in client pixels. The minimise button's
    // window is taller than its 39-pixel frame.
    static constexpr platform::Rect kBrowserRect{560, 177, 560 + 631, 177 + 446};
    static constexpr platform::Rect kMinimizeRect{1173, 137, 1173 + 39, 137 + 75};
    static constexpr platform::Rect kCloseRect{1208, 115, 1208 + 54, 115 + 54};

    explicit CLoginActiveDlg(CLoginDlg* pMain);
    ~CLoginActiveDlg() override;

    // Creates the dialog from its template (132) as an owned pop-up of pParent.
    bool Create(int nIDTemplate, platform::Window* pParent);

    // The portal's login page, which the dialog's browser opens.
    static std::u16string PortalUrl();

    // Ends every link connection and empties m_connections.
    void DisconnectElementSinks();

    // The window manager's close (Alt+F4, a taskbar's close) asks as the close button does.
    void OnClose() override;
    // The close question is up.
    bool IsConfirming() const { return m_bConfirming; }

    platform::Window* m_hLayeredWnd = nullptr;
    std::optional<platform::COLORREF> m_brushBackground;
    platform::COLORREF m_colorKey;
    CLoginDlg* m_pMainDlg;
    std::u16string m_strPortalUrl;
    CWebBrowser2 m_browser;
    CPngButton m_btnMinimize;
    CPngButton m_btnClose;
    ConnectionTable m_connections;
    // What both login roads hand their argument text to; not owned. Without it no login
    // is handled.
    LaunchFlow* m_pLaunchFlow = nullptr;

protected:
    // Window messages.
    void OnMove(int x, int y) override;
    int OnNcHitTest(platform::Point screen) override;
    std::optional<platform::COLORREF> OnCtlColor(platform::ChildWindow* control) override;
    void OnCommand(int id, int code) override;
    void OnBnClickedMinimize();
    void OnBnClickedClose();

    // Browser and link events.
    void OnBeforeNavigate2(std::u16string_view url) override;
    void OnNavigateComplete2(std::u16string_view url) override;
    void OnDocumentComplete(std::u16string_view url) override;
    void OnElementClick(const ElementEvent& event) override;

    // The page's login ticket, from window.external.AppLogin.
    void OnAppLogin(std::u16string json) override;

    void DoDataExchange() override;
    bool OnInitDialog() override;
    // Enter and Escape leave the dialog as it is.
    void OnOK() override {}
    void OnCancel() override {}
    void InitButtons();

private:
    // One walk over the top-level document's links at a time; a document completed
    // meanwhile walks again afterwards, so every walk sees the table the last one left.
    void WalkLinks();
    void EndWalk();

    std::uint32_t m_nextCookie = 1;
    bool m_bConfirming = false;
    bool m_walking = false;
    bool m_walkAgain = false;
    // Advanced by DisconnectElementSinks: a walk begun before it records nothing.
    std::uint32_t m_sinkGeneration = 0;
};
