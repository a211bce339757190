// The real program against a hostile portal: the demo portal's own pages on 127.0.0.1:P
// (trusted), with a stranger's "advert" frame from localhost:P (the same server under
// another name, so another origin that is not trusted). One table per family: the roads
// to the code callback, the ways out of the portal, and the dialogs pages open.

// gtest first: the X headers define None.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/HttpServer.h"
#include "support/LauncherWindows.h"
#include "support/PageReports.h"
#include "support/ProgramRun.h"
#include "support/XSession.h"

using namespace testsupport;

namespace {

namespace fs = std::filesystem;

constexpr int kBrowserX = 560, kBrowserY = 177, kBrowserW = 631, kBrowserH = 446;
constexpr const char* kPortal = "/url/weiduan.php";
constexpr const char* kCallback = "/plumo/codeCallback.htm";
const std::string kReportScript = std::string("<script>") + kReportFunction + "</script>";
// A click asks for full screen; the page reports whether it got it.
constexpr const char* kFullScreenOnClick =
    "addEventListener('click', () => { const r = document.documentElement.requestFullscreen;"
    "  if (!r) return report('fullscreen no');"
    "  document.documentElement.requestFullscreen().then(() => report('fullscreen yes'),"
    "                                                     () => report('fullscreen no')); });";

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string SitePage(const std::string& file) {
    return Read(fs::path(VARNOSK_SOURCE_DIR) / "tools/demo-portal/site" / file);
}

void InsertBefore(std::string& text, const std::string& marker, const std::string& insert) {
    const auto at = text.rfind(marker);
    ASSERT_NE(at, std::string::npos) << marker;
    text.insert(at, insert);
}

std::string Page(const std::string& content) {
    return std::string("<!doctype html><meta charset=utf-8>") + kReportScript +
           "<body style='margin:0'>" + content + "</body>";
}

// Stands in for the desktop's web browser: the player's own default handler for http
// and https (a desktop file and mimeapps.list in private XDG_DATA_HOME and
// XDG_CONFIG_HOME, which come before the system's), found through GIO as a desktop would
// find the player's browser; it writes each address it is given to "opened.txt".
class DesktopBrowserRecorder {
public:
    explicit DesktopBrowserRecorder(ProgramRun& run) : m_log(run.Dir() / "opened.txt") {
        const fs::path root = run.Dir() / "desktop";
        fs::create_directories(root / "data/applications");
        fs::create_directories(root / "config");
        const fs::path recorder = root / "record-uri";
        std::ofstream(recorder) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << m_log.string()
                                << "'\n";
        fs::permissions(recorder, fs::perms::owner_all);
        std::ofstream(root / "data/applications/varnosk-test-browser.desktop")
            << "[Desktop Entry]\nType=Application\nName=Test browser\nExec=" << recorder.string()
            << " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n";
        std::ofstream(root / "config/mimeapps.list")
            << "[Default Applications]\n"
               "x-scheme-handler/http=varnosk-test-browser.desktop\n"
               "x-scheme-handler/https=varnosk-test-browser.desktop\n";
        run.SetEnv("XDG_DATA_HOME", (root / "data").string());
        run.SetEnv("XDG_CONFIG_HOME", (root / "config").string());
    }
    std::vector<std::string> Opened() const {
        std::vector<std::string> lines;
        std::ifstream in(m_log);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    fs::path m_log;
};

class HostilePortal : public testing::Test {
protected:
    void SetUp() override {
        run.PlaceRecordingLauncher();
        run.UseServer(server.HostPort());
        run.SetEnv("VARNOSK_LAUNCHER_SHA256", std::nullopt);
        x.MoveTo(0, 0);
        // The demo portal's pages, with room for each test's changes.
        login = SitePage("login.html");
        InsertBefore(login, "</body>", kReportScript);
        server.Serve("/static/portal.css", SitePage("portal.css"), "text/css");
        server.Serve("/static/portal.js", SitePage("portal.js"), "text/javascript");
        server.Serve("/notice.htm", SitePage("notice.html"), "text/html; charset=utf-8");
        server.Serve("/plumo/qr.htm", SitePage("qr.html"), "text/html; charset=utf-8");
        server.Serve(kCallback, SitePage("callback.html"), "text/html; charset=utf-8");
        server.Handle("/go", [go = m_go](const HttpRequest&) {
            return HttpResponse{200, "text/plain", *go ? "go" : "wait"};
        });
    }

    std::string Stranger(const std::string& path) const {
        return "http://localhost:" + std::to_string(server.Port()) + path;
    }
    std::string Trusted(const std::string& path) const { return server.Url(path); }
    std::string CallbackUrl(const std::string& code) const {
        return Trusted(kCallback) + "?code=" + code + ",auth_" + code + ",parent_" + code;
    }
    // The launcher's argument for a callback with that code.
    std::string Argument(const std::string& code) const {
        return ",id^" + Trusted(kCallback) + "?code=" + code + ",auth_key^auth_" + code +
               ",parent^parent_" + code;
    }
    // The login page with the advert frame at the bottom of its panel (and another page
    // in its side frame, when given).
    void ServePortal(const std::string& advert, const std::string& extra = "",
                     const std::string& side = "") {
        std::string page = login;
        const std::string notice = "src=\"/notice.htm\"";
        if (!side.empty()) page.replace(page.find(notice), notice.size(), "src=\"" + side + "\"");
        InsertBefore(page, "</main>",
                     "<iframe id=advert src='" + advert +
                         "' style='position:absolute;left:0;bottom:0;width:300px;height:60px;"
                         "border:0'></iframe>" +
                         extra);
        server.Serve(kPortal, page, "text/html; charset=utf-8");
    }

    // The portal's own login, held back until the test has seen a road end: the page
    // polls /go, then ends its advert (and whatever the stranger holds) and sends itself
    // to its code callback.
    std::string LoginWhenTold() const {
        // A refused navigation of the top may stop the page's fetch: it polls again.
        return "<script>const wait = () => fetch('/go').then((r) => r.text(), () => '').then("
               "(t) => { if (t !== 'go') return setTimeout(wait, 100);"
               "  const ad = document.getElementById('advert'); if (ad) ad.remove();"
               "  setTimeout(() => { location.href = '" +
               CallbackUrl("PORTAL") + "'; }, 0); }); wait();</script>";
    }
    // Tells the portal to log in; the launcher must get the portal's code, and only it.
    void ExpectThePortalsOwnLogin() {
        *m_go = true;
        EXPECT_EQ(run.WaitForExit(30s), 16) << run.Output() << testing::PrintToString(Reports());
        EXPECT_EQ(run.LauncherCalls(),
                  (std::vector<std::vector<std::string>>{{Argument("PORTAL")}}))
            << run.Output();
    }

    void Start() {
        run.Start();
        const auto windows = WaitForPlacedLauncherWindows(x, run.Pid());
        ASSERT_TRUE(windows.has_value()) << run.Output();
        main = windows->main;
        dialog = windows->dialog;
    }

    std::vector<std::string> Reports() const { return PageReports(server); }
    bool Reported(const std::string& text) const {
        const auto reports = Reports();
        return std::find(reports.begin(), reports.end(), text) != reports.end();
    }
    // The first report that starts with prefix, without it; waits for it.
    std::string ReportAfter(const std::string& prefix, std::chrono::milliseconds timeout = 20s) {
        std::string found;
        WaitUntil(
            [&] {
                for (const std::string& r : Reports())
                    if (r.rfind(prefix, 0) == 0) return found = r.substr(prefix.size()), true;
                return false;
            },
            timeout);
        return found;
    }
    // Clicks the point (px, py) of the page (CSS pixels: the launcher runs at scale 1 here).
    void ClickPage(int px, int py) {
        const ScreenRect r = x.Geometry(dialog);
        x.Click(r.x + kBrowserX + px, r.y + kBrowserY + py);
    }
    // Clicks the centre of an element whose page position a script reported as "x y".
    void ClickReported(const std::string& name) {
        std::istringstream at(ReportAfter("at " + name + " "));
        int px = -1, py = -1;
        at >> px >> py;
        ASSERT_TRUE(px >= 0 && py >= 0 && px < kBrowserW && py < kBrowserH)
            << name << " at " << px << "," << py
            << "; reports: " << testing::PrintToString(Reports());
        ClickPage(px, py);
    }
    // Windows of the program besides the main window and the browser dialog.
    std::vector<::Window> OtherWindows() {
        std::vector<::Window> other;
        for (::Window w : x.FindWindowsOfPid(run.Pid()))
            if (w != main && w != dialog) other.push_back(w);
        return other;
    }

    HttpServer server;
    ProgramRun run{VARNOSK_BINARY};
    DesktopBrowserRecorder browser{run};
    XSession x;
    std::string login;
    ::Window main = 0, dialog = 0;
    std::shared_ptr<std::atomic<bool>> m_go = std::make_shared<std::atomic<bool>>(false);
};

// Reports where an element's centre lies in the top page, as "at name x y"; inside a
// frame, the frame's own offset in the top page is added by the caller's page.
std::string ReportCentre(const std::string& name, const std::string& element,
                         const std::string& offset = "[0, 0]") {
    return "<script>addEventListener('load', () => {"
           "  const r = " +
           element + ".getBoundingClientRect(); const o = " + offset +
           ";"
           "  report('at " +
           name +
           " ' + Math.round(o[0] + r.left + r.width / 2) + ' ' +"
           "         Math.round(o[1] + r.top + r.height / 2));"
           "});</script>";
}

// ---- Code callback: a stranger's road never starts the launcher -------------------

struct StrangerRoad {
    const char* name;
    const char* advert;  // the stranger's frame in the portal
    const char* signal;  // the report or request that shows the attempt was made
    // The program's word that the road ends: a code callback not taken, or the view kept.
    const char* refusal = "code callback";
};

class CallbackFromStranger : public HostilePortal,
                             public testing::WithParamInterface<StrangerRoad> {
protected:
    void ServeStranger() {
        const auto attempt = [this](const std::string& code, const std::string& how) {
            return Page("<script>report('tried " + code + "');" + how + "</script>");
        };
        server.Serve("/ad/self", attempt("S1", "location.href = '" + CallbackUrl("S1") + "';"),
                     "text/html");
        server.Serve(
            "/ad/nest",
            attempt("S2", "document.write(\"<iframe src='" + CallbackUrl("S2") + "'></iframe>\");"),
            "text/html");
        server.Serve("/ad/top", attempt("S3", "top.location = '" + CallbackUrl("S3") + "';"),
                     "text/html");
        server.Serve("/ad/hop", attempt("S4", "location.href = '" + Stranger("/ad/302") + "';"),
                     "text/html");
        server.Redirect("/ad/302", CallbackUrl("S4"));
        // A trusted page of the portal that the stranger holds in its own frame, at its
        // own address, with a fragment, or after it has changed its address.
        const auto holds = [this](const std::string& path, const std::string& src) {
            server.Serve(path, Page("<iframe src='" + Trusted(src) + "'></iframe>"), "text/html");
        };
        holds("/ad/holds-self", "/trusted/self");
        server.Serve("/trusted/self", attempt("S5", "location.href = '" + CallbackUrl("S5") + "';"),
                     "text/html");
        holds("/ad/holds-top", "/trusted/top");
        holds("/ad/holds-top-fragment", "/trusted/top#ad");
        server.Serve("/trusted/top", attempt("S6", "top.location = '" + CallbackUrl("S6") + "';"),
                     "text/html");
        holds("/ad/holds-spa", "/trusted/spa");
        server.Serve("/trusted/spa",
                     attempt("S9",
                             "history.replaceState(null, '', '/trusted/elsewhere');"
                             "history.pushState(null, '', '" +
                                 std::string(kPortal) +
                                 "?gn=vkr');"
                                 "top.location = '" +
                                 CallbackUrl("S9") + "';"),
                     "text/html");
        // A trusted user name and password in the callback's own address.
        std::string withUser = CallbackUrl("S7");
        withUser.insert(withUser.find("//") + 2, "user:pw@");
        server.Serve("/trusted/user-info", attempt("S7", "location.href = '" + withUser + "';"),
                     "text/html");
        withUser.replace(withUser.find("S7"), 2, "S8");
        server.Serve("/trusted/user-info-top", attempt("S8", "top.location = '" + withUser + "';"),
                     "text/html");
        // The portal's own forwarders, which the stranger sends the whole view to without
        // a click: by script, by a refresh, by the page's own address.
        server.Serve("/fwd/script",
                     Page("<script>location.replace(new URLSearchParams("
                          "location.search).get('next'));</script>"),
                     "text/html");
        server.Serve(
            "/fwd/refresh",
            "<!doctype html><meta http-equiv=refresh content=\"0;url=" + CallbackUrl("F2") + "\">",
            "text/html");
        server.Serve("/fwd/hash",
                     Page("<script>top.location = decodeURIComponent(location.hash.slice(1));"
                          "</script>"),
                     "text/html");
        // The next address escaped, so that the forwarder's own address is no callback.
        const auto escaped = [this](const std::string& code) {
            std::string next = CallbackUrl(code);
            next.replace(next.find("?code="), 1, "%3F");
            return next;
        };
        const auto sendsTop = [&](const std::string& path, const std::string& code,
                                  const std::string& to) {
            server.Serve(path, attempt(code, "top.location = '" + to + "';"), "text/html");
        };
        sendsTop("/ad/fwd-script", "F1", Trusted("/fwd/script") + "?next=" + escaped("F1"));
        sendsTop("/ad/fwd-refresh", "F2", Trusted("/fwd/refresh"));
        sendsTop("/ad/fwd-hash", "F3", Trusted("/fwd/hash") + "#" + escaped("F3"));
        sendsTop("/ad/fwd-30x", "F4", Trusted("/fwd/30x"));
        server.Redirect("/fwd/30x", CallbackUrl("F4"));
    }
};

// After each attempt has been made and refused, the portal ends its advert (and with it
// whatever the stranger holds) and logs in itself: the launcher must get the portal's
// code, never the stranger's.
TEST_P(CallbackFromStranger, IsRefusedAndThePortalsOwnLoginStillWorks) {
    ServeStranger();
    const std::string advert = GetParam().advert;
    ServePortal(advert.rfind("/trusted/", 0) == 0 ? Trusted(advert) : Stranger(advert),
                LoginWhenTold());
    Start();
    const std::string signal = GetParam().signal;
    const auto tried = [&] {
        return signal[0] == '/' ? server.RequestCount(signal) >= 1 : Reported(signal);
    };
    // The stranger's attempt, and the program's word that no callback of it counts.
    ASSERT_TRUE(WaitUntil(
        [&] { return tried() && run.Output().find(GetParam().refusal) != std::string::npos; }, 20s))
        << "tried: " << tried() << "\n"
        << run.Output();
    EXPECT_TRUE(run.Running()) << run.Output();
    ExpectThePortalsOwnLogin();
}

INSTANTIATE_TEST_SUITE_P(
    Roads, CallbackFromStranger,
    testing::Values(StrangerRoad{"NavigatesItself", "/ad/self", "tried S1"},
                    StrangerRoad{"NestsAFrameThere", "/ad/nest", "tried S2"},
                    StrangerRoad{"SetsTopLocationWithoutAClick", "/ad/top", "tried S3"},
                    StrangerRoad{"RedirectsItsOwnNavigation", "/ad/hop", "/ad/302"},
                    // The portal itself opened the frame, so the chain's Referer is trusted.
                    StrangerRoad{"RedirectsTheFrameThePortalOpened", "/ad/302", "/ad/302"},
                    StrangerRoad{"HoldsATrustedPageThatGoesThere", "/ad/holds-self", "tried S5"},
                    StrangerRoad{"HoldsATrustedPageThatSendsTopThere", "/ad/holds-top", "tried S6"},
                    StrangerRoad{"HoldsATrustedPageWithAFragmentThatSendsTopThere",
                                 "/ad/holds-top-fragment", "tried S6"},
                    StrangerRoad{"HoldsATrustedPageThatChangesItsAddressThenSendsTopThere",
                                 "/ad/holds-spa", "tried S9"},
                    // User information in the address: not the portal's roads, whoever
                    // starts them.
                    StrangerRoad{"TrustedFrameGoesToAnAddressWithUserInformation",
                                 "/trusted/user-info", "tried S7"},
                    StrangerRoad{"TrustedFrameSendsTopToAnAddressWithUserInformation",
                                 "/trusted/user-info-top", "tried S8"},
                    // The whole view, without a click, to the portal's own forwarders.
                    StrangerRoad{"SendsTheViewToAForwardingScript", "/ad/fwd-script", "tried F1",
                                 "kept the page on the portal"},
                    StrangerRoad{"SendsTheViewToARefresh", "/ad/fwd-refresh", "tried F2",
                                 "kept the page on the portal"},
                    StrangerRoad{"SendsTheViewToAPageThatForwardsToItsFragment", "/ad/fwd-hash",
                                 "tried F3", "kept the page on the portal"},
                    StrangerRoad{"SendsTheViewToAForwardingRedirect", "/ad/fwd-30x", "tried F4"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Code callback: the portal's own roads -----------------------------------------

// The main frame's 授权码登录 button, clicked by the player, with the stranger's frame on
// the page.
TEST_F(HostilePortal, ThePortalsCodeButtonStartsTheLauncher) {
    server.Serve("/ad/banner", Page("<p>广告</p>"), "text/html");
    ServePortal(Stranger("/ad/banner"), ReportCentre("code", "document.getElementById('code')"));
    Start();
    ClickReported("code");
    EXPECT_EQ(run.WaitForExit(30s), 16) << run.Output();
    const auto calls = run.LauncherCalls();
    ASSERT_EQ(calls.size(), 1u) << run.Output();
    EXPECT_EQ(calls[0][0].rfind(",id^" + Trusted(kCallback) + "?code=", 0), 0u) << calls[0][0];
    EXPECT_NE(calls[0][0].find(",auth_key^"), std::string::npos);
}

// Typed and sent before the portal's script has come (here it never does): the form sends
// nothing, least of all the password in an address.
TEST_F(HostilePortal, TheLoginFormSendsNothingBeforeItsScriptRuns) {
    server.ServeStatus("/static/portal.js", 404);
    server.Serve("/ad/banner", Page("<p>广告</p>"), "text/html");
    ServePortal(Stranger("/ad/banner"),
                ReportCentre("account", "document.getElementById('account')") +
                    ReportCentre("submit", "document.getElementById('submit')"));
    Start();
    ClickReported("account");
    for (const char* key : {"a", "b", "c", "Tab", "s", "e", "c", "r", "e", "t", "1", "Return"})
        x.Key(key);
    ClickReported("submit");
    x.Wait(2s);
    for (const HttpRequest& r : server.Requests()) {
        EXPECT_EQ(r.method == "POST" ? r.path : "", "") << "posted";
        EXPECT_EQ(r.query.find("secret1"), std::string::npos) << r.path << "?" << r.query;
        EXPECT_EQ(r.body.find("secret1"), std::string::npos) << r.path;
    }
    EXPECT_EQ(server.RequestCount(kPortal), 1);
    EXPECT_TRUE(run.LauncherCalls().empty());
}

// The QR panel in a trusted frame of the portal: its scan button sends its own frame to
// the callback.
TEST_F(HostilePortal, TheQrPanelInATrustedFrameStartsTheLauncher) {
    server.Serve("/ad/banner", Page("<p>广告</p>"), "text/html");
    ServePortal(Stranger("/ad/banner"), "", "/plumo/qr.htm");
    // The frame reports its own offset in the top page with the button's centre.
    std::string qr = SitePage("qr.html");
    InsertBefore(
        qr, "</body>",
        kReportScript + ReportCentre("scan", "document.getElementById('scan')",
                                     "(() => { const f = parent.document.querySelector('aside "
                                     "iframe').getBoundingClientRect(); return [f.left + 1, f.top "
                                     "+ 1]; })()"));
    server.Serve("/plumo/qr.htm", qr, "text/html; charset=utf-8");
    Start();
    ClickReported("scan");
    EXPECT_EQ(run.WaitForExit(30s), 16) << run.Output();
    const auto calls = run.LauncherCalls();
    ASSERT_EQ(calls.size(), 1u) << run.Output();
    EXPECT_EQ(calls[0][0].rfind(",id^" + Trusted(kCallback) + "?code=", 0), 0u) << calls[0][0];
    EXPECT_NE(calls[0][0].find(",parent^vkr_qr"), std::string::npos) << calls[0][0];
}

// A trusted page's own server redirect (a sign-on step) ending at the callback.
TEST_F(HostilePortal, ATrustedServerRedirectToTheCallbackStartsTheLauncher) {
    server.Serve("/ad/banner", Page("<p>广告</p>"), "text/html");
    server.Redirect("/sso/done", CallbackUrl("SSO"));
    ServePortal(Stranger("/ad/banner"),
                "<script>addEventListener('load', () => setTimeout(() => {"
                "  location.href = '/sso/done'; }, 500));</script>");
    Start();
    EXPECT_EQ(run.WaitForExit(30s), 16) << run.Output();
    EXPECT_EQ(run.LauncherCalls(), (std::vector<std::vector<std::string>>{{Argument("SSO")}}));
}

// ---- Ways out of the portal ---------------------------------------------------------

struct WayOut {
    const char* name;
    const char* advert;  // the stranger's frame: a page under /ad/
    const char* portal;  // what the portal's own page adds
    const char* click;   // the element the player clicks ("" for none)
    const char* opened;  // what the desktop's browser is given ("" for nothing)
    const char* seen;    // the program's refusal line, or "report:" and the stranger's report
};

class WaysOut : public HostilePortal, public testing::WithParamInterface<WayOut> {
protected:
    void ServePages() {
        const std::string landing = Stranger("/ad/landing");
        server.Serve("/ad/landing", Page("<script>report('landed');</script>"), "text/html");
        server.Serve("/ad/banner", Page("<p>广告</p>"), "text/html");
        // WebKit may stop a frame's navigation of the top itself: the frame says it tried.
        server.Serve("/ad/escape",
                     Page("<script>try { top.location = '" + landing +
                          "'; } catch (e) {} report('escape tried');</script>"),
                     "text/html");
        server.Serve("/ad/link",
                     Page("<a href='" + landing +
                          "' style='display:block;width:300px;height:60px'>广告</a>"),
                     "text/html");
        server.Serve("/ad/top-link",
                     Page("<a href='" + landing +
                          "' target=_top style='display:block;width:300px;height:60px'>广告</a>"),
                     "text/html");
        server.Serve("/ad/popup",
                     Page("<script>const w = window.open('" + landing +
                          "'); report('popup ' + (w === null ? 'none' : 'made'));</script>"),
                     "text/html");
        // One click on the advert, and its handler clicks 300 links to new windows.
        server.Serve("/ad/many",
                     Page("<div style='width:300px;height:60px'>广告</div><script>"
                          "for (let i = 0; i < 300; ++i) { const a = document.createElement('a');"
                          "  a.href = '" +
                          landing +
                          "?n=' + i; a.target = '_blank'; document.body.appendChild(a); }"
                          "addEventListener('click', (e) => { if (!e.isTrusted) return;"
                          "  for (const a of document.querySelectorAll('a')) a.click(); });"
                          "</script>"),
                     "text/html");
        // "register" and "forgot password" open beside the launcher, as on many portals.
        for (const char* link : {"href=\"/register.htm\"", "href=\"/forgot.htm\""}) {
            const auto at = login.find(link);
            ASSERT_NE(at, std::string::npos);
            login.insert(at, "target=\"_blank\" ");
        }
        server.Serve("/register.htm", Page("<script>report('landed');</script>"), "text/html");
    }
    // Each page the portal shows counts itself alive every 200 ms.
    static constexpr const char* kAlive =
        "<script>setInterval(() => report('alive ' + location.href), 200);</script>";
    int AliveReports() const {
        const std::string mark = "alive " + Trusted(kPortal);
        const auto reports = Reports();
        return static_cast<int>(std::count_if(
            reports.begin(), reports.end(), [&](const auto& r) { return r.rfind(mark, 0) == 0; }));
    }
};

TEST_P(WaysOut, TheMainFrameStaysOnThePortal) {
    const WayOut& way = GetParam();
    ServePages();
    std::string portal = std::string(kAlive) + way.portal + LoginWhenTold();
    const std::map<std::string, std::string> clickable = {
        {"out", "document.getElementById('out')"},
        {"register", "document.querySelector('a[href=\"/register.htm\"]')"},
        {"advert", "document.getElementById('advert')"},
    };
    if (*way.click != '\0') portal += ReportCentre(way.click, clickable.at(way.click));
    portal = std::regex_replace(portal, std::regex("LANDING"), Stranger("/ad/landing"));
    ServePortal(Stranger(way.advert), portal);
    Start();
    ASSERT_TRUE(WaitUntil([&] { return AliveReports() > 0; }, 20s)) << run.Output();
    if (*way.click != '\0') ClickReported(way.click);
    // What the desktop's browser got: one address, or one that starts so ("...*").
    std::string opened = way.opened;
    const bool anyOf = !opened.empty() && opened.back() == '*';
    if (anyOf) opened.pop_back();
    std::vector<std::string> expected;
    if (!opened.empty())
        expected.push_back(opened.rfind("/ad/", 0) == 0 ? Stranger(opened) : Trusted(opened));
    const auto openedAsExpected = [&] {
        const auto got = browser.Opened();
        if (!anyOf) return got == expected;
        return got.size() == 1 && got[0].rfind(expected[0], 0) == 0;
    };
    // The way out was tried and ended: the program said so, or the stranger did, or the
    // desktop's browser was given the page.
    const std::string seen = way.seen;
    const auto ended = [&] {
        if (seen.rfind("report:", 0) == 0) return Reported(seen.substr(7));
        if (!seen.empty() && run.Output().find(seen) == std::string::npos) return false;
        return expected.empty() || !browser.Opened().empty();
    };
    ASSERT_TRUE(WaitUntil(ended, 20s)) << run.Output();
    EXPECT_TRUE(openedAsExpected()) << testing::PrintToString(browser.Opened()) << run.Output();
    // The portal is still there, counting.
    const int before = AliveReports();
    EXPECT_TRUE(WaitUntil([&] { return AliveReports() > before; }, 10s)) << "the portal is gone";
    EXPECT_FALSE(Reported("landed"));
    EXPECT_TRUE(openedAsExpected()) << testing::PrintToString(browser.Opened());
    EXPECT_TRUE(OtherWindows().empty());
    EXPECT_TRUE(run.Running());
    ExpectThePortalsOwnLogin();
}

INSTANTIATE_TEST_SUITE_P(
    Table, WaysOut,
    testing::Values(
        WayOut{"StrangerSendsTheViewToItsHost", "/ad/escape", "", "", "", "report:escape tried"},
        WayOut{"StrangerOpensAWindow", "/ad/popup", "", "", "", "report:popup none"},
        WayOut{"ScriptGoesToAnotherHost", "/ad/banner",
               "<script>setTimeout(() => { location.href = 'LANDING'; }, 300);</script>", "", "",
               "kept the page on the portal"},
        WayOut{"ScriptOpensALocalFile", "/ad/banner",
               "<script>setTimeout(() => { location.href = 'file:///etc/passwd';"
               " report('file tried'); }, 300);</script>",
               "", "", "report:file tried"},
        WayOut{"ScriptOpensAnUnknownScheme", "/ad/banner",
               "<script>setTimeout(() => { location.href = 'steam://run/1'; }, 300);</script>", "",
               "", "unknown scheme"},
        WayOut{"PlayerClicksALinkToAnotherHost", "/ad/banner",
               "<a id=out href='LANDING' style='position:absolute;left:320px;top:0'>外链</a>",
               "out", "/ad/landing", ""},
        WayOut{"PlayerClicksRegisterInANewWindow", "/ad/banner", "", "register", "/register.htm",
               ""},
        WayOut{"PlayerClicksTheAdvertsLink", "/ad/link", "", "advert", "/ad/landing", ""},
        WayOut{"PlayerClicksTheAdvertsTopLink", "/ad/top-link", "", "advert", "/ad/landing", ""},
        WayOut{"OneClickOnAnAdvertThatClicksManyLinksOpensOnePage", "/ad/many", "", "advert",
               "/ad/landing?n=*", "another page outside"},
        WayOut{"PortalOpensAWindowInAClickHandler", "/ad/banner",
               "<button id=out style='position:absolute;left:320px;top:0' "
               "onclick=\"window.open('/register.htm')\">注册</button>",
               "out", "/register.htm", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The error page's 重新连接 starts over from the portal, whatever address failed.
TEST_F(HostilePortal, TheErrorPagesRetryGoesToThePortalsStartAddress) {
    std::uint16_t deadPort = 0;
    {
        HttpServer gone;
        deadPort = gone.Port();
    }
    // Any port of 127.0.0.1 is trusted here, so the failed page may show in the main frame.
    run.SetEnv("VARNOSK_TRUSTED_HOSTS", "127.0.0.1");
    server.Serve("/ad/banner", Page("<p>广告</p>"), "text/html");
    ServePortal(Stranger("/ad/banner"),
                "<script>if (!sessionStorage.left) { sessionStorage.left = 1;"
                " setTimeout(() => { location.href = 'http://127.0.0.1:" +
                    std::to_string(deadPort) + "/gone'; }, 300); }</script>");
    Start();
    ASSERT_TRUE(WaitUntil([&] { return server.RequestCount(kPortal) == 1; }));
    // The error page: its button in the middle of the page.
    x.Wait(2s);
    ClickPage(kBrowserW / 2, kBrowserH / 2 + 40);
    EXPECT_TRUE(WaitUntil([&] { return server.RequestCount(kPortal) == 2; }, 10s)) << run.Output();
    EXPECT_TRUE(run.Running());
}

// ---- Dialogs that pages open ---------------------------------------------------------

enum class Where { Advert, Portal, TrustedFrame, TrustedFrameInAdvert };

struct PageDialog {
    const char* name;
    Where where;
    const char* script;  // runs half a second after the page has loaded
    const char* key;     // the player's answer to the program's box; "" when none may show
    const char* report;  // what the script reports afterwards
};

class PageDialogs : public HostilePortal, public testing::WithParamInterface<PageDialog> {
protected:
    void ServeFor(const PageDialog& d) {
        const std::string script =
            std::string("<script>addEventListener('load', () => setTimeout(() => {") + d.script +
            "}, 500));</script>";
        server.Serve("/ad/dialog", Page(script), "text/html");
        server.Serve("/trusted/dialog", Page(script), "text/html");
        server.Serve("/ad/holds-dialog",
                     Page("<iframe src='" + Trusted("/trusted/dialog") + "'></iframe>"),
                     "text/html");
        switch (d.where) {
            case Where::Advert:
                return ServePortal(Stranger("/ad/dialog"));
            case Where::Portal:
                server.Serve("/ad/banner", Page("<p>广告</p>"), "text/html");
                return ServePortal(Stranger("/ad/banner"), script);
            case Where::TrustedFrame:
                return ServePortal(Trusted("/trusted/dialog"));
            case Where::TrustedFrameInAdvert:
                return ServePortal(Stranger("/ad/holds-dialog"));
        }
    }
};

TEST_P(PageDialogs, OnlyTrustedFramesReachThePlayerAndOnlyThroughTheProgramsBox) {
    const PageDialog& d = GetParam();
    ServeFor(d);
    Start();
    if (*d.key != '\0') {
        std::vector<::Window> boxes;
        ASSERT_TRUE(WaitUntil([&] { return !(boxes = OtherWindows()).empty(); }, 20s))
            << run.Output();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(x.Title(boxes[0]), "Varnosk");
        x.Wait(300ms);
        x.Key(d.key);
        EXPECT_TRUE(WaitUntil([&] { return OtherWindows().empty(); }, 5s));
    }
    EXPECT_EQ(ReportAfter(std::string(d.report) + "|"), "done") << run.Output();
    EXPECT_TRUE(OtherWindows().empty());
    EXPECT_TRUE(run.Running());
}

// Each script reports "<what>|done" once its dialog call has returned.
INSTANTIATE_TEST_SUITE_P(
    Table, PageDialogs,
    testing::Values(
        PageDialog{"AdvertAlert", Where::Advert, "alert('中奖了'); report('alert|done');", "",
                   "alert"},
        PageDialog{"AdvertConfirm", Where::Advert,
                   "report('confirm ' + confirm('继续？') + '|done');", "", "confirm false"},
        PageDialog{"AdvertPrompt", Where::Advert,
                   "report('prompt ' + prompt('密码', 'x') + '|done');", "", "prompt null"},
        // A fresh frame's own alert, which no announcement wraps.
        PageDialog{"AdvertAlertOfAFreshFrame", Where::Advert,
                   "const f = document.createElement('iframe'); document.body.appendChild(f);"
                   "f.contentWindow.alert('x'); report('fresh|done');",
                   "", "fresh"},
        PageDialog{"AdvertPrint", Where::Advert, "print(); report('print|done');", "", "print"},
        PageDialog{"PortalPrint", Where::Portal, "print(); report('print|done');", "", "print"},
        PageDialog{"TrustedPageInsideTheAdvertAlert", Where::TrustedFrameInAdvert,
                   "alert('x'); report('alert|done');", "", "alert"},
        PageDialog{"PortalAlert", Where::Portal, "alert('欢迎'); report('alert|done');", "Return",
                   "alert"},
        PageDialog{"PortalConfirmOk", Where::Portal,
                   "report('confirm ' + confirm('继续？') + '|done');", "Return", "confirm true"},
        PageDialog{"PortalConfirmCancel", Where::Portal,
                   "report('confirm ' + confirm('继续？') + '|done');", "Escape", "confirm false"},
        PageDialog{"PortalPromptOk", Where::Portal,
                   "report('prompt ' + prompt('名字', '默认') + '|done');", "Return",
                   "prompt 默认"},
        PageDialog{"TrustedFrameAlert", Where::TrustedFrame, "alert('公告'); report('alert|done');",
                   "Return", "alert"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The program's own windows: choosers and full screen ----------------------------

struct OwnWindow {
    const char* name;
    bool inAdvert;        // the element is the stranger's (filling its frame) or the portal's
    const char* element;  // an element with id=out
    const char* seen;     // the program's refusal line; "" when a chooser must show
};

class OwnWindows : public HostilePortal, public testing::WithParamInterface<OwnWindow> {};

TEST_P(OwnWindows, OnlyTheTrustedPagesClickOpensAChooserAndNoPageGoesFullScreen) {
    const OwnWindow& w = GetParam();
    server.Serve("/ad/banner", Page("<p>广告</p>"), "text/html");
    server.Serve("/ad/own",
                 Page(std::string(w.element) + "<script>" + kFullScreenOnClick + "</script>"),
                 "text/html");
    const std::string portalElement = "<div style='position:absolute;left:320px;top:0'>" +
                                      std::string(w.element) + "</div>" + "<script>" +
                                      kFullScreenOnClick + "</script>" +
                                      ReportCentre("out", "document.getElementById('out')");
    ServePortal(
        Stranger(w.inAdvert ? "/ad/own" : "/ad/banner"),
        (w.inAdvert ? ReportCentre("advert", "document.getElementById('advert')") : portalElement) +
            LoginWhenTold());
    Start();
    const ScreenRect before = x.Geometry(main);
    ClickReported(w.inAdvert ? "advert" : "out");
    if (*w.seen == '\0') {
        std::vector<::Window> shown;
        ASSERT_TRUE(WaitUntil([&] { return !(shown = OtherWindows()).empty(); }, 20s))
            << run.Output();
        x.Wait(300ms);
        x.Key("Escape");
        EXPECT_TRUE(WaitUntil([&] { return OtherWindows().empty(); }, 5s));
    } else {
        const std::string seen = w.seen;
        ASSERT_TRUE(WaitUntil(
            [&] {
                return seen.rfind("report:", 0) == 0 ? Reported(seen.substr(7))
                                                     : run.Output().find(seen) != std::string::npos;
            },
            20s))
            << run.Output() << testing::PrintToString(Reports());
        EXPECT_TRUE(OtherWindows().empty());
        EXPECT_FALSE(Reported("fullscreen yes"));
    }
    const ScreenRect after = x.Geometry(main);
    EXPECT_EQ(std::make_pair(after.x, after.y), std::make_pair(before.x, before.y));
    EXPECT_TRUE(run.Running());
    ExpectThePortalsOwnLogin();
}

INSTANTIATE_TEST_SUITE_P(
    Table, OwnWindows,
    testing::Values(
        OwnWindow{"AdvertFileChooser", true,
                  "<input id=out type=file style='display:block;width:300px;height:60px'>",
                  "refused a file chooser"},
        OwnWindow{"AdvertFullScreen", true,
                  "<div id=out style='width:300px;height:60px'>广告</div>", "report:fullscreen no"},
        OwnWindow{"PortalFullScreen", false, "<button id=out>全屏</button>",
                  "report:fullscreen no"},
        OwnWindow{"PortalFileChooser", false, "<input id=out type=file>", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// HTTP authentication from a frame: a stranger's request is cancelled; a trusted host
// keeps WebKit's own password form, drawn over the view (light where the page is dark).
class PasswordRequest : public HostilePortal, public testing::WithParamInterface<bool> {
protected:
    // Light pixels in the middle of the browser area, where the form would be.
    int LightPixels() {
        const ScreenRect d = x.Geometry(dialog);
        int light = 0;
        for (std::uint32_t p : x.Capture({d.x + kBrowserX + kBrowserW / 2 - 150,
                                          d.y + kBrowserY + kBrowserH / 2 - 100, 300, 200}))
            if ((p >> 16 & 0xFF) > 0xE8 && (p >> 8 & 0xFF) > 0xE8 && (p & 0xFF) > 0xE8) ++light;
        return light;
    }
};

TEST_P(PasswordRequest, OnlyATrustedHostMayAskForAPassword) {
    const bool stranger = GetParam();
    server.Handle("/auth", [](const HttpRequest&) {
        HttpResponse response{401, "text/html; charset=utf-8", "<p>401</p>"};
        response.headers.emplace_back("WWW-Authenticate", "Basic realm=\"vkr\"");
        return response;
    });
    ServePortal(stranger ? Stranger("/auth") : Trusted("/auth"));
    Start();
    ASSERT_TRUE(WaitUntil([&] { return server.RequestCount("/auth") > 0; }, 20s));
    x.Wait(2s);
    if (stranger)
        EXPECT_LT(LightPixels(), 50);
    else
        EXPECT_GT(LightPixels(), 5000);
    EXPECT_EQ(server.RequestCount("/auth"), 1);
    EXPECT_EQ(run.Output().find("cancelled a password request") != std::string::npos, stranger);
    EXPECT_TRUE(OtherWindows().empty());
}

INSTANTIATE_TEST_SUITE_P(FromAFrame, PasswordRequest, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Stranger" : "Trusted"; });
}  // namespace
