// The real program for a player with scaled fonts or the keyboard alone: the page's
// viewport at every Xft.dpi, the window manager's close on either window, Tab and
// Shift+Tab between the page and the two buttons, and the buttons' keys.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "support/CaseName.h"
#include "support/Command.h"
#include "support/HttpServer.h"
#include "support/LauncherWindows.h"
#include "support/OwnSession.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"
#include "support/XSession.h"

using namespace testsupport;

namespace {

// The page reports its viewport, and which of its two fields has the keyboard.
constexpr char kPortalPage[] = R"(<!doctype html>
<html><body style="margin:0;background:#1e90ff">
<input id="a" autofocus><input id="b">
<script>
function report(q) {
  const x = new XMLHttpRequest();
  x.open("GET", "/report?" + q, false);
  x.send();
}
const viewport = () => report("viewport=" + innerWidth + "x" + innerHeight);
addEventListener("resize", viewport);
viewport();
for (const id of ["a", "b"]) {
  const field = document.getElementById(id);
  field.addEventListener("focus", () => report("focus=" + id));
  field.addEventListener("blur", () => report("focus=none"));
  field.addEventListener("input", () => report("typed=" + id + field.value));
}
</script></body></html>)";

class Launcher {
public:
    Launcher() {
        m_portal.Handle("/url/weiduan.php", [](const HttpRequest&) {
            return HttpResponse{200, "text/html; charset=utf-8", kPortalPage};
        });
        m_portal.Handle("/report", [](const HttpRequest&) {
            return HttpResponse{200, "text/plain", "ok"};
        });
        m_run.UseServer(m_portal.HostPort());
    }

    bool Start(int width = 1334) {
        m_run.Start();
        const auto windows = WaitForPlacedLauncherWindows(x, m_run.Pid(), width);
        main = windows ? windows->main : 0;
        dialog = windows ? windows->dialog : 0;
        return windows.has_value() && WaitUntil([&] { return Last("focus") == "a"; }, 15s);
    }

    // What the page last reported under that name.
    std::string Last(const std::string& name) {
        std::string value;
        for (const HttpRequest& r : m_portal.Requests())
            if (r.path == "/report" && r.query.rfind(name + "=", 0) == 0)
                value = r.query.substr(name.size() + 1);
        return value;
    }

    bool QuestionShown() { return WaitForCloseQuestion(x, m_run.Pid(), 5s) != 0; }
    bool QuestionGone() {
        return WaitUntil([&] { return WaitForCloseQuestion(x, m_run.Pid(), 0ms) == 0; }, 5s);
    }

    std::optional<int> WaitForExit() { return m_run.WaitForExit(10s); }
    bool Running() { return m_run.Running(); }
    std::string Output() const { return m_run.Output(); }

    XSession x;
    ::Window main = 0, dialog = 0;

private:
    HttpServer m_portal;
    ProgramRun m_run{VARNOSK_BINARY};
};

struct FontScale : NamedCase {
    const char* dpi;
    const char* screen;
    int width;  // the launcher's, in physical pixels
};

class FontScales : public testing::TestWithParam<FontScale> {};

// The desktop's font scaling zooms the page no further than the launcher's own scale:
// its viewport is the portal's 631 x 446 CSS pixels, and no warning about the missing
// accessibility bus is printed.
TEST_P(FontScales, ThePageKeepsThePortalsViewport) {
    RUN_IN_OWN_SESSION({{"VARNOSK_X_SCREEN", GetParam().screen}});
    const TempDir dir;
    const std::string resources = (dir / "resources").string();
    std::ofstream(resources) << "Xft.dpi: " << GetParam().dpi << "\n";
    const CommandResult set = RunCommand({"xrdb", "-merge", resources});
    ASSERT_EQ(set.exitCode, 0) << set.output;
    Launcher launcher;
    ASSERT_TRUE(launcher.Start(GetParam().width)) << launcher.Output();
    EXPECT_TRUE(WaitUntil([&] { return launcher.Last("viewport") == "631x446"; }, 5s))
        << "the viewport is " << launcher.Last("viewport");
    EXPECT_EQ(launcher.Output().find("a11y"), std::string::npos) << launcher.Output();
}

INSTANTIATE_TEST_SUITE_P(Table, FontScales,
                         testing::Values(FontScale{{"96 dpi"}, "96", "1920x1080x24", 1334},
                                         FontScale{{"144 dpi"}, "144", "1920x1080x24", 1334},
                                         FontScale{
                                             {"192 dpi at scale 2"}, "192", "3840x2160x24", 2668}),
                         CaseName());

// The window manager's close of either window, Alt+F4 on the browser dialog that has the
// keyboard or a taskbar's close of the main window, asks as the close button does:
// Escape keeps the launcher, Enter ends it with 16.
TEST(Keyboard, AWindowManagersCloseOfEitherWindowAsksFirst) {
    Launcher launcher;
    ASSERT_TRUE(launcher.Start()) << launcher.Output();

    launcher.x.Key("F4", {"Alt_L"});
    ASSERT_TRUE(launcher.QuestionShown()) << "Alt+F4 on the page asked nothing";
    launcher.x.Key("Escape");
    EXPECT_TRUE(launcher.QuestionGone());
    launcher.x.Wait(300ms);
    EXPECT_TRUE(launcher.Running());

    launcher.x.RequestClose(launcher.main);
    ASSERT_TRUE(launcher.QuestionShown()) << "the main window's close asked nothing";
    // Asked once: a second request while the question is up changes nothing.
    launcher.x.RequestClose(launcher.main);
    launcher.x.Wait(300ms);
    EXPECT_TRUE(launcher.Running());
    launcher.x.Key("Return");
    EXPECT_EQ(launcher.WaitForExit(), std::optional<int>(16)) << launcher.Output();
}

// Tab leaves the page's last field for the close button, then the minimise button, then
// comes back to the page's first field; Shift+Tab goes the same round backwards. Space on
// the close button asks, Enter on the minimise button minimises.
TEST(Keyboard, TabGoesRoundThePageAndBothButtonsWhichActOnTheirKeys) {
    Launcher launcher;
    ASSERT_TRUE(launcher.Start()) << launcher.Output();
    const auto focusIs = [&](const std::string& where) {
        return WaitUntil([&] { return launcher.Last("focus") == where; }, 5s);
    };
    // The page reports the blur before the web process hands the focus back to the window:
    // a key sent at once may still reach the page.
    const auto leftPage = [&] {
        const bool left = focusIs("none");
        launcher.x.Wait(300ms);
        return left;
    };
    launcher.x.Key("Tab");
    ASSERT_TRUE(focusIs("b"));
    launcher.x.Key("Tab");  // to the close button
    ASSERT_TRUE(leftPage()) << "Tab did not leave the page";
    launcher.x.Key("space");
    ASSERT_TRUE(launcher.QuestionShown()) << "Space on the close button asked nothing";
    launcher.x.Key("Escape");
    ASSERT_TRUE(launcher.QuestionGone());

    launcher.x.Key("Tab");  // to the minimise button
    launcher.x.Key("Tab");  // back to the page's first field
    // The page's field takes the focus a moment after the view (a script of the page's):
    // on a busy machine a key typed at once may come before it.
    ASSERT_TRUE(focusIs("a")) << "Tab from the minimise button did not reach the page";
    launcher.x.Key("x");
    EXPECT_TRUE(WaitUntil([&] { return launcher.Last("typed") == "ax"; }, 5s))
        << "the key went to '" << launcher.Last("typed") << "'";
    launcher.x.Key("Tab", {"Shift_L"});  // back out of the page, to the minimise button
    ASSERT_TRUE(leftPage()) << "Shift+Tab did not leave the page";
    launcher.x.Key("Tab", {"Shift_L"});  // to the close button
    launcher.x.Key("space");
    ASSERT_TRUE(launcher.QuestionShown())
        << "Shift+Tab from the minimise button missed the close button";
    launcher.x.Key("Escape");
    ASSERT_TRUE(launcher.QuestionGone());
    launcher.x.Key("Tab", {"Shift_L"});  // back into the page, at its last field
    ASSERT_TRUE(focusIs("b"))
        << "Shift+Tab from the close button did not reach the page's last field";

    launcher.x.Key("Tab");  // to the close button
    ASSERT_TRUE(leftPage());
    launcher.x.Key("Tab");  // to the minimise button
    launcher.x.Key("Return");
    EXPECT_TRUE(
        WaitUntil([&] { return launcher.x.HasState(launcher.main, "_NET_WM_STATE_HIDDEN"); }, 5s))
        << "Enter on the minimise button did not minimise";
    EXPECT_TRUE(launcher.Running());
}

}  // namespace
