// The browser dialog of the real program against a local portal: placement over the
// main window, following the leader, minimise and close, the hidden-until-loaded
// browser, the host's page set-up, and the code-callback login.

// gtest first: the X headers define None.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "support/HttpServer.h"
#include "support/LauncherWindows.h"
#include "support/PortalPaths.h"
#include "support/ProgramRun.h"
#include "support/XSession.h"
#include "ui/LoginActiveDlg.h"

using namespace testsupport;

namespace {

constexpr std::uint32_t kPageColor = 0x1E90FF;
constexpr int kBrowserX = 560, kBrowserY = 177, kBrowserW = 631, kBrowserH = 446;

std::string TallPage() {
    return "<!DOCTYPE html><html><body style='margin:0;background:#1e90ff;height:5000px;"
           "width:3000px'><a href='/a'>a</a></body></html>";
}

// Mapped override-redirect windows: menus and other pop-ups.
int PopupCount(XSession& x) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    int count = 0;
    if (XQueryTree(x.display(), x.root(), &root, &parent, &children, &n) == 0) return 0;
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(x.display(), children[i], &a) && a.override_redirect &&
            a.map_state == IsViewable)
            ++count;
    }
    if (children != nullptr) XFree(children);
    return count;
}

// Holds requests back until opened (or until it goes).
class Gate {
public:
    ~Gate() { Open(); }
    void Open() {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_cv.notify_all();
    }
    void Wait() {
        std::unique_lock lock(m_mutex);
        m_cv.wait_for(lock, 30s, [&] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_open = false;
};

class BrowserDialog : public testing::Test {
protected:
    BrowserDialog() : run(VARNOSK_BINARY) {}

    void SetUp() override {
        server.Serve(testsupport::kPortalPage, TallPage(), "text/html; charset=utf-8");
        server.Serve("/a", "<html><body style='background:#1e90ff'>a</body></html>",
                     "text/html; charset=utf-8");
        run.PlaceRecordingLauncher();
        run.SetEnv("VARNOSK_PORTAL_HOST", server.HostPort());
        run.SetEnv("VARNOSK_CDN_HOST", server.HostPort());
        run.SetEnv("VARNOSK_TRUSTED_HOSTS", std::nullopt);
        run.SetEnv("VARNOSK_LAUNCHER_SHA256", std::nullopt);
        // The pointer rests away from the windows until a test moves it.
        x.MoveTo(0, 0);
    }

    // Starts the program and finds its two windows once both are mapped.
    void Start() {
        run.Start();
        // Placed: the same rectangle for both, at the skin's size, and no longer moving.
        const auto windows = WaitForPlacedLauncherWindows(x, run.Pid());
        ASSERT_TRUE(windows.has_value()) << run.Output();
        main = windows->main;
        dialog = windows->dialog;
    }

    // Screen position of a point in the dialog's client area.
    std::pair<int, int> At(int cx, int cy) {
        const ScreenRect r = x.Geometry(dialog);
        return {r.x + cx, r.y + cy};
    }
    std::uint32_t PixelInDialog(int cx, int cy) {
        const auto [px, py] = At(cx, cy);
        return x.PixelAt(px, py);
    }
    bool PageShows() {
        return PixelInDialog(kBrowserX + kBrowserW / 2, kBrowserY + kBrowserH / 2) == kPageColor;
    }

    Gate gate;  // before the server, so that it outlives the server's thread
    HttpServer server;
    ProgramRun run;
    XSession x;
    ::Window main = 0, dialog = 0;
};

TEST_F(BrowserDialog, LiesOverTheMainWindowAndShowsThePageOnceLoaded) {
    // The portal answers only when the test says so.
    server.Handle(testsupport::kPortalPage, [&](const HttpRequest&) {
        gate.Wait();
        return HttpResponse{200, "text/html; charset=utf-8", TallPage()};
    });
    Start();
    const ScreenRect r = x.Geometry(main);
    EXPECT_EQ(r, x.Geometry(dialog));
    EXPECT_EQ(r.width, 1334);
    EXPECT_EQ(r.height, 725);

    ASSERT_TRUE(WaitUntil([&] { return server.RequestCount(testsupport::kPortalPage) > 0; }));
    x.Wait(500ms);
    // Not loaded yet: neither the page nor an empty (white) browser shows.
    const std::uint32_t before = PixelInDialog(kBrowserX + 300, kBrowserY + 200);
    EXPECT_NE(before, kPageColor);
    EXPECT_NE(before, 0xFFFFFFu);
    gate.Open();
    ASSERT_TRUE(WaitUntil([&] { return PageShows(); })) << run.Output();

    // A page far larger than the browser shows no scroll bar at either edge.
    x.Wait(300ms);
    // Loaded once: the view made before the windows is the one that shows the page.
    EXPECT_EQ(server.RequestCount("/url/weiduan.php"), 1);
    const auto [left, top] = At(kBrowserX, kBrowserY);
    const auto right = x.Capture({left + kBrowserW - 24, top, 24, kBrowserH});
    const auto bottom = x.Capture({left, top + kBrowserH - 24, kBrowserW, 24});
    for (std::uint32_t p : right) ASSERT_EQ(p, kPageColor) << "right edge";
    for (std::uint32_t p : bottom) ASSERT_EQ(p, kPageColor) << "bottom edge";

    // Right-clicking the page opens no menu.
    const int popups = PopupCount(x);
    x.Click(left + 300, top + 300, 3);
    x.Wait(800ms);
    EXPECT_EQ(PopupCount(x), popups);
    EXPECT_TRUE(run.Running());
}

TEST_F(BrowserDialog, WhicheverWindowLedTheLastHitTestMovesTheOther) {
    Start();
    // No hit test yet: the dialog leads, and the main window follows its move.
    ScreenRect r = x.Geometry(dialog);
    x.RequestMove(dialog, r.x - 100, r.y - 60);
    ASSERT_TRUE(WaitUntil([&] {
        return x.Geometry(dialog).x == r.x - 100 && x.Geometry(main) == x.Geometry(dialog);
    })) << "main window did not follow the dialog";

    // Dragging the main window's image moves both.
    r = x.Geometry(main);
    ASSERT_TRUE(x.DragUntil(r.x + 120, r.y + 360, r.x + 170, r.y + 400, [&] {
        return x.Geometry(main).x == r.x + 50;
    })) << "drag of the main window";
    ASSERT_TRUE(WaitUntil([&] {
        return x.Geometry(main).x == r.x + 50 && x.Geometry(dialog) == x.Geometry(main);
    })) << "drag of the main window";

    // The main window led last: a move of the dialog alone leaves it in place.
    r = x.Geometry(main);
    x.RequestMove(dialog, r.x + 30, r.y + 30);
    ASSERT_TRUE(WaitUntil([&] { return x.Geometry(dialog).x == r.x + 30; }));
    x.Wait(500ms);
    EXPECT_EQ(x.Geometry(main), r);
}

TEST_F(BrowserDialog, MinimiseTakesBothAndRestoreBringsBothBack) {
    Start();
    const ScreenRect r = x.Geometry(main);
    // The middle of the button's square frame; its window is taller.
    const platform::Rect& button = CLoginActiveDlg::kMinimizeRect;
    const auto [bx, by] = At(button.left + button.Width() / 2, button.top + button.Width() / 2);
    x.Click(bx, by);
    ASSERT_TRUE(
        WaitUntil([&] { return !x.IsMapped(dialog) && x.HasState(main, "_NET_WM_STATE_HIDDEN"); }));
    EXPECT_FALSE(x.IsMapped(main));

    x.RequestActivate(main);
    ASSERT_TRUE(WaitUntil([&] { return x.IsMapped(main) && x.IsMapped(dialog); }));
    ASSERT_TRUE(WaitUntil([&] { return x.Geometry(dialog) == x.Geometry(main); }));
    EXPECT_EQ(x.Geometry(main), r);
}

TEST_F(BrowserDialog, CloseAsksAndQuitsWithSixteenOnlyWhenConfirmed) {
    Start();
    auto confirmWindow = [&]() -> ::Window {
        for (::Window w : x.FindWindowsOfPid(run.Pid()))
            if (w != main && w != dialog) return w;
        return 0;
    };
    const platform::Rect& close = CLoginActiveDlg::kCloseRect;
    const auto [cx, cy] = At(close.left + close.Width() / 2, close.top + close.Height() / 2);

    // Cancel: the question goes, the program stays.
    x.Click(cx, cy);
    ::Window confirm = 0;
    ASSERT_TRUE(WaitUntil([&] { return (confirm = confirmWindow()) != 0; }));
    ScreenRect c = x.Geometry(confirm);
    EXPECT_EQ(c.width, 256);
    EXPECT_EQ(c.height, 110);
    x.Wait(300ms);
    x.Click(c.x + 175, c.y + 85);
    ASSERT_TRUE(WaitUntil([&] { return confirmWindow() == 0; }));
    x.Wait(500ms);
    EXPECT_TRUE(run.Running());
    EXPECT_TRUE(x.IsMapped(main));

    // Confirm: the program ends with 16.
    x.Click(cx, cy);
    ASSERT_TRUE(WaitUntil([&] { return (confirm = confirmWindow()) != 0; }));
    c = x.Geometry(confirm);
    x.Wait(300ms);
    x.Click(c.x + 70, c.y + 85);
    EXPECT_EQ(run.WaitForExit(10s), 16);
    EXPECT_TRUE(run.LauncherCalls().empty());
}

TEST_F(BrowserDialog, KeysGoToThePageAndEnterOrEscapeLeaveTheDialogOpen) {
    server.Serve(testsupport::kPortalPage,
                 "<html><body style='margin:0;background:#1e90ff'><form action='/submitted'>"
                 "<input name=q style='width:300px;height:40px'></form></body></html>",
                 "text/html; charset=utf-8");
    server.Serve("/submitted", "<html><body style='background:#1e90ff'>sent</body></html>",
                 "text/html; charset=utf-8");
    Start();
    ASSERT_TRUE(WaitUntil([&] { return PageShows(); })) << run.Output();
    const auto [fx, fy] = At(kBrowserX + 100, kBrowserY + 20);
    x.Click(fx, fy);
    x.Wait(300ms);
    for (const char* key : {"a", "b", "c"}) x.Key(key);
    x.Key("Escape");
    x.Key("Return");
    // Enter in the page's field submits its form, as in any browser.
    ASSERT_TRUE(WaitUntil([&] { return server.RequestCount("/submitted") == 1; }));
    for (const HttpRequest& r : server.Requests()) {
        if (r.path == "/submitted") {
            EXPECT_EQ(r.query, "q=abc");
        }
    }
    x.Key("Escape");
    x.Key("Return");
    x.Wait(500ms);
    EXPECT_TRUE(run.Running());
    EXPECT_TRUE(x.IsMapped(dialog));
    EXPECT_TRUE(x.IsMapped(main));
}

// The code callback: a chain of addresses, each page going on to the next after a
// moment. Only the last one is a valid callback from the trusted host; any earlier
// step that started the launcher would end the program with its own argument. The
// step on another host runs in a frame only: the main frame never leaves the portal.
class CodeCallback : public BrowserDialog, public testing::WithParamInterface<bool> {
protected:
    void ServeChain() {
        const std::string self = server.HostPort();
        const std::string port = std::to_string(server.Port());
        const std::string steps[] = {
            "http://localhost:" + port + "/plumo/codeCallback.htm?code=u1,u2",
            "http://" + self + "/plumo/codeCallback.htm?code=n1,n2&needCode=1",
            "http://" + self + "/plumo/CodeCallback.htm?code=c1,c2",
            "http://" + self + "/plumo/codeCallback.htm?code=ok1,ok2,ok3",
        };
        auto page = [](const std::string& next) {
            std::string body = "<html><body style='background:#1e90ff'>step";
            if (!next.empty())
                body +=
                    "<script>setTimeout(() => { location.href = '" + next + "'; }, 400);</script>";
            return HttpResponse{200, "text/html; charset=utf-8", body + "</body></html>"};
        };
        server.Handle("/plumo/codeCallback.htm", [=](const HttpRequest& r) {
            if (r.query.rfind("code=u1", 0) == 0) return page(steps[1]);
            if (r.query.rfind("code=n1", 0) == 0) return page(steps[2]);
            return page("");
        });
        server.Handle("/plumo/CodeCallback.htm",
                      [=](const HttpRequest&) { return page(steps[3]); });
        const std::string portal =
            GetParam() ? "<html><body style='background:#1e90ff'><iframe src='" + steps[0] +
                             "'></iframe></body></html>"
                       : "<html><body><script>setTimeout(() => { location.href = '" + steps[1] +
                             "'; }, 400);</script></body></html>";
        server.Serve(testsupport::kPortalPage, portal, "text/html; charset=utf-8");
        expected = ",id^" + steps[3].substr(0, steps[3].find(',')) + ",auth_key^ok2,parent^ok3";
    }
    std::string expected;
};

TEST_P(CodeCallback, OnlyATrustedExactCallbackStartsTheLauncher) {
    ServeChain();
    Start();
    EXPECT_EQ(run.WaitForExit(30s), 16) << run.Output();
    const auto calls = run.LauncherCalls();
    ASSERT_EQ(calls.size(), 1u) << run.Output();
    EXPECT_EQ(calls[0], std::vector<std::string>{expected});
    EXPECT_EQ(server.RequestCount("/plumo/CodeCallback.htm"), 1);
    EXPECT_EQ(server.RequestCount("/plumo/codeCallback.htm"), GetParam() ? 3 : 2);
}

INSTANTIATE_TEST_SUITE_P(InMainFrameAndInFrame, CodeCallback, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Frame" : "MainFrame"; });

}  // namespace
