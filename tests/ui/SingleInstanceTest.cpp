// One launcher per user and display: a second start brings the running one forward and
// ends with 0, with or without a session bus; a launcher that crashed blocks nothing.

// gtest first: the X headers define None.
#include <gtest/gtest.h>

#include <signal.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "support/HttpServer.h"
#include "support/LauncherWindows.h"
#include "support/PortalPaths.h"
#include "support/ProgramRun.h"
#include "support/SessionBus.h"
#include "support/XSession.h"
#include "ui/LoginActiveDlg.h"

namespace {

using namespace testsupport;

class SingleInstance : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        m_server.Serve(kPortalPage, "<!doctype html><body style='background:#1e90ff'></body>",
                       "text/html; charset=utf-8");
        if (GetParam()) {
            try {
                m_bus = std::make_unique<SessionBus>();
            } catch (const std::exception& e) {
                GTEST_SKIP() << e.what();
            }
        }
        m_x.MoveTo(0, 0);
    }

    // A launcher against the test's server, on the test's bus or on none.
    std::unique_ptr<ProgramRun> Launcher() {
        auto run = std::make_unique<ProgramRun>(VARNOSK_BINARY);
        run->UseServer(m_server.HostPort());
        run->SetEnv("DBUS_SESSION_BUS_ADDRESS",
                    m_bus ? std::optional<std::string>(m_bus->Address()) : std::nullopt);
        run->SetEnv("XDG_RUNTIME_DIR", std::nullopt);
        return run;
    }

    // The main window and the browser dialog that lies over it, once both show.
    bool WaitForWindows(ProgramRun& run) {
        const auto windows = WaitForLauncherWindows(m_x, run.Pid());
        m_main = windows ? windows->main : 0;
        m_dialog = windows ? windows->dialog : 0;
        return windows.has_value();
    }

    // Minimised with its own button: both windows go.
    void Minimise() {
        // Clicked only once the dialog lies over the main window again and takes input.
        ASSERT_TRUE(WaitUntil([&] { return m_x.Geometry(m_dialog) == m_x.Geometry(m_main); }));
        m_x.Wait(300ms);
        const ScreenRect r = m_x.Geometry(m_dialog);
        const platform::Rect& button = CLoginActiveDlg::kMinimizeRect;
        m_x.Click(r.x + button.left + button.Width() / 2, r.y + button.top + button.Height() / 2);
        ASSERT_TRUE(WaitUntil([&] {
            return !m_x.IsMapped(m_dialog) && m_x.HasState(m_main, "_NET_WM_STATE_HIDDEN");
        }));
    }

    // Both windows show again, the browser dialog above the main window.
    bool CameForward() {
        return WaitUntil([&] {
            const auto stack = m_x.CardinalProperty(m_x.root(), "_NET_CLIENT_LIST_STACKING");
            const auto at = [&](::Window w) { return std::find(stack.begin(), stack.end(), w); };
            return m_x.IsMapped(m_main) && m_x.IsMapped(m_dialog) &&
                   !m_x.HasState(m_main, "_NET_WM_STATE_HIDDEN") && at(m_dialog) != stack.end() &&
                   at(m_main) < at(m_dialog);
        });
    }

    HttpServer m_server;
    std::unique_ptr<SessionBus> m_bus;
    XSession m_x;
    ::Window m_main = 0, m_dialog = 0;
};

TEST_P(SingleInstance, ASecondStartBringsTheFirstForwardAndEndsWithZero) {
    auto first = Launcher();
    first->Start();
    ASSERT_TRUE(WaitForWindows(*first)) << first->Output();
    Minimise();

    // Another copy of the program, from another directory, on the same display: its
    // start-up picture never shows over the first one's windows.
    auto second = Launcher();
    second->Start();
    bool pictureShown = false;
    for (const auto end = std::chrono::steady_clock::now() + 10s;
         second->Running() && std::chrono::steady_clock::now() < end;)
        pictureShown = pictureShown || StartPictures(m_x) > 0;
    EXPECT_FALSE(pictureShown);
    EXPECT_EQ(second->WaitForExit(0s), std::optional<int>(0)) << second->Output();
    EXPECT_TRUE(CameForward());
    EXPECT_EQ(m_x.FindWindowsOfPid(first->Pid()).size(), 2u);
    EXPECT_TRUE(m_x.FindWindowsOfPid(second->Pid(), false).empty());
    EXPECT_TRUE(first->Running());

    if (m_bus) {
        // The application id on the bus answers as well.
        EXPECT_TRUE(m_bus->HasOwner("com.varnosk.launcher"));
        Minimise();
        std::string error;
        EXPECT_TRUE(m_bus->Call("com.varnosk.launcher", "/com/varnosk/launcher",
                                "org.freedesktop.Application", "Activate",
                                g_variant_new_parsed("(@a{sv} {},)"), &error))
            << error;
        EXPECT_TRUE(CameForward());
    }
}

INSTANTIATE_TEST_SUITE_P(Bus, SingleInstance, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithABus" : "WithoutABus"; });

TEST_P(SingleInstance, ALauncherThatCrashedBlocksNoLaterStart) {
    auto first = Launcher();
    first->Start();
    ASSERT_TRUE(WaitForWindows(*first)) << first->Output();
    kill(first->Pid(), SIGKILL);
    ASSERT_EQ(first->WaitForExit(5s), std::optional<int>(128 + SIGKILL));

    auto second = Launcher();
    second->Start();
    EXPECT_TRUE(WaitForWindows(*second)) << second->Output();
    EXPECT_TRUE(second->Running());
}

}  // namespace
