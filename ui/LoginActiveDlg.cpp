#include "ui/LoginActiveDlg.h"

#include <cstdio>
#include <vector>

#include "browser/CodeCallback.h"
#include "launch/GameLaunch.h"
#include "platform/Diagnostics.h"
#include "platform/MessageLoop.h"
#include "platform/Utf8.h"
#include "platform/Window.h"
#include "settings/Settings.h"
#include "ui/ConfirmDlg.h"
#include "ui/LaunchFlow.h"
#include "ui/LoginDlg.h"
#include "ui/LoginGuard.h"
#include "ui/PngButtonStartup.h"
#include "ui/TicketLogin.h"
#include "ui/UpdateLayeredTool.h"

namespace {
constexpr unsigned kMinimizeImage = 162;
constexpr unsigned kCloseImage = 160;
}  // namespace

CLoginActiveDlg::CLoginActiveDlg(CLoginDlg* pMain)
    : platform::Dialog(IDD), m_colorKey(0x00FFFF), m_pMainDlg(pMain) {}

// The window, the browser and the page are gone by now: records are dropped without
// ending their connections.
CLoginActiveDlg::~CLoginActiveDlg() {
    m_connections.clear();
}

bool CLoginActiveDlg::Create(int nIDTemplate, platform::Window* pParent) {
    // The template is the one this dialog was made for.
    return nIDTemplate == TemplateId() && platform::Dialog::Create(pParent);
}

void CLoginActiveDlg::DoDataExchange() {
    DDX_Control(IDC_BROWSER, m_browser);
    DDX_Control(IDC_MINIMIZE, m_btnMinimize);
    DDX_Control(IDC_CLOSE, m_btnClose);
}

bool CLoginActiveDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    m_hLayeredWnd = this;
    // Untitled on the screen, as the main window's part; named for assistive technologies
    // apart from the main window, by the heading its part of the skin shows.
    SetAccessibleName(u"Varnosk 账号登录");
    m_brushBackground = m_colorKey;
    if ((GetExStyle() & WS_EX_LAYERED) == 0) SetExStyle(GetExStyle() | WS_EX_LAYERED);
    UpdateLayeredTool* tool = UpdateLayeredTool::Instance();
    if (tool != nullptr && tool->m_pfnSetLayeredWindowAttributes != nullptr)
        tool->m_pfnSetLayeredWindowAttributes(m_hLayeredWnd, m_colorKey, 255,
                                              LWA_COLORKEY | LWA_ALPHA);
    m_browser.MoveWindow(kBrowserRect, true);

    m_strPortalUrl = PortalUrl();
    m_browser.SetEventSink(this, this);
    m_browser.SetStartAddress(m_strPortalUrl);
    m_browser.Navigate(m_strPortalUrl);
    // Shown by the first completed navigation.
    m_browser.ShowWindow(SW_HIDE);
    InitButtons();
    return true;
}

std::u16string CLoginActiveDlg::PortalUrl() {
    return platform::FromUtf8(settings::PortalOrigin()) + u"/url/weiduan.php?gn=vkr";
}

void CLoginActiveDlg::InitButtons() {
    // A failed start-up shows its box for that button; the set-up goes on either way.
    StartImageLayerFor(m_btnMinimize);
    StartImageLayerFor(m_btnClose);
    m_btnMinimize.SetPngImage(kMinimizeImage);
    m_btnClose.SetPngImage(kCloseImage);
    m_btnMinimize.MoveWindow(kMinimizeRect, true);
    m_btnClose.MoveWindow(kCloseRect, true);
    // The buttons show pictures only; assistive technologies read these.
    m_btnMinimize.SetAccessibleName(u"最小化");
    m_btnClose.SetAccessibleName(u"关闭");
}

void CLoginActiveDlg::OnMove(int, int) {
    // While the main window leads, it carries this dialog along itself.
    if (m_pMainDlg != nullptr && m_pMainDlg->m_bMainLeadsMove == 0) CarryAlong(*m_pMainDlg);
}

int CLoginActiveDlg::OnNcHitTest(platform::Point screen) {
    if (m_pMainDlg != nullptr) m_pMainDlg->m_bMainLeadsMove = 0;
    return DefaultHitTest(screen) == HTCLIENT ? HTCAPTION : HTNOWHERE;
}

std::optional<platform::COLORREF> CLoginActiveDlg::OnCtlColor(platform::ChildWindow*) {
    return m_brushBackground;
}

void CLoginActiveDlg::OnCommand(int id, int code) {
    if (code != BN_CLICKED) return;
    if (id == IDC_MINIMIZE)
        OnBnClickedMinimize();
    else if (id == IDC_CLOSE)
        OnBnClickedClose();
}

void CLoginActiveDlg::OnBnClickedMinimize() {
    // The dialog is owned by the main window and goes and comes back with it.
    if (m_pMainDlg != nullptr) m_pMainDlg->ShowWindow(SW_MINIMIZE);
}

void CLoginActiveDlg::OnBnClickedClose() {
    CConfirmDlg confirm;
    confirm.m_nMode = 0;
    // Made without a parent, the question is owned, as the framework would have it, by
    // the main window's last active pop-up: this dialog, whose button was just clicked.
    // Owned by the main window instead, it would have the window manager raise the main
    // window over this dialog and hide the page.
    m_bConfirming = true;
    const int result = confirm.DoModal(this);
    m_bConfirming = false;
    if (result == IDOK) platform::PostQuitMessage(kLaunchQuitCode);
}

void CLoginActiveDlg::OnClose() {
    // Asked once: a second close request while the question is up changes nothing.
    if (!m_bConfirming) OnBnClickedClose();
}

void CLoginActiveDlg::OnBeforeNavigate2(std::u16string_view) {}

void CLoginActiveDlg::OnNavigateComplete2(std::u16string_view url) {
    if (!m_browser.IsWindowVisible()) {
        m_browser.ShowWindow(SW_SHOW);
        // The player types into the portal at once, without clicking it first.
        m_browser.SetFocus();
    }
    if (!IsCodeCallback(url)) return;
    if (!m_browser.IsAcceptedCodeCallback()) {
        // The address carries a login code: it is not written anywhere.
        platform::Warn(
            "varnosk: ignored a code-callback address that no trusted page "
            "started or that lies outside the trusted hosts\n");
        return;
    }
    if (m_pLaunchFlow == nullptr) return;
    // Held until the launch attempt is over; the page goes on meanwhile.
    auto guard = std::make_shared<const LoginGuard>("code-callback");
    if (!*guard) return;
    m_pLaunchFlow->SetLaunchArgs(url);
    m_pLaunchFlow->StartGameLauncher(GetModuleDir(), [this, guard] { DisconnectElementSinks(); });
}

void CLoginActiveDlg::OnDocumentComplete(std::u16string_view url) {
    if (IsLinkWalkSkipped(url)) return;
    if (m_walking) {
        m_walkAgain = true;
        return;
    }
    WalkLinks();
}

void CLoginActiveDlg::WalkLinks() {
    if (!m_browser.IsWindow()) return;
    m_walking = true;
    const std::uint32_t generation = m_sinkGeneration;
    const HtmlDocument document = m_browser.GetDocument();
    document.ListLinks([this, document, generation](std::optional<HtmlDocument::Links> links) {
        if (!links || generation != m_sinkGeneration) return EndWalk();
        std::vector<PlannedConnection> plan =
            PlanConnections(m_connections, links->hrefs, &m_nextCookie);
        if (plan.empty()) return EndWalk();
        document.ConnectLinks(
            links->document, plan,
            [this, document, generation, plan, token = links->document](std::vector<bool> made) {
                if (generation == m_sinkGeneration) {
                    RecordConnections(m_connections, token, plan, made);
                } else {
                    // Disconnected while these were being made: end them as well.
                    std::vector<std::uint32_t> cookies;
                    for (std::size_t i = 0; i < plan.size(); ++i)
                        if (made[i]) cookies.push_back(plan[i].cookie);
                    document.DisconnectLinks(cookies);
                }
                EndWalk();
            });
    });
}

void CLoginActiveDlg::EndWalk() {
    m_walking = false;
    if (!m_walkAgain) return;
    m_walkAgain = false;
    WalkLinks();
}

// The page's own handling of the click goes on unchanged.
void CLoginActiveDlg::OnElementClick(const ElementEvent&) {}

void CLoginActiveDlg::DisconnectElementSinks() {
    std::vector<std::uint32_t> cookies;
    for (const auto& [href, record] : m_connections) cookies.push_back(record.dwCookie);
    if (m_browser.IsWindow()) m_browser.GetDocument().DisconnectLinks(cookies);
    m_connections.clear();
    ++m_sinkGeneration;
}

void CLoginActiveDlg::OnAppLogin(std::u16string json) {
    if (m_pLaunchFlow != nullptr)
        RunTicketLogin(
            *m_pLaunchFlow, json, [this] { DisconnectElementSinks(); }, GetModuleDir());
}
