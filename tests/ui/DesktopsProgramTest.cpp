// The real program on the Wayland desktops players run, through each one's Xwayland, read
// back from the compositor's own picture of the screen: the start-up picture where the
// window comes, the page exactly on its place on the skin, both buttons, nothing drawn
// around the skin, and the pair moving as one; where the page is a part of the main
// window, one toplevel, and a click on the skin, a move by the desktop and typed keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Image.h"
#include "platform/WinTypes.h"
#include "support/CaseName.h"
#include "support/Command.h"
#include "support/DesktopShot.h"
#include "support/HttpServer.h"
#include "support/LauncherWindows.h"
#include "support/OwnSession.h"
#include "support/Pixels.h"
#include "support/ProgramRun.h"
#include "support/XSession.h"
#include "ui/GdiPlusPng.h"

using namespace testsupport;
using platform::Rect;

namespace {

constexpr std::uint32_t kPageRgb = 0x1E90FF;
constexpr int kLauncherW = 1334, kLauncherH = 725;
constexpr Rect kBrowser{560, 177, 1191, 623};
constexpr Rect kMinimizeFrame{1173, 137, 1212, 176};
constexpr Rect kCloseFrame{1208, 115, 1262, 169};

// A page of one colour, with an invisible field that takes the keyboard and reports what
// it is given.
constexpr char kPortalPage[] = R"(<!doctype html>
<html><body style="margin:0;background:#1e90ff">
<input id="f" autofocus style="position:absolute;left:0;top:0;opacity:0;border:0">
<script>
const f = document.getElementById("f");
f.addEventListener("input", () => {
  const x = new XMLHttpRequest();
  x.open("GET", "/typed?" + f.value, false);
  x.send();
});
</script></body></html>)";

int Channel(std::uint32_t v, int shift) {
    return static_cast<int>((v >> shift) & 0xFF);
}

int Distance(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int shift : {16, 8, 0}) d = std::max(d, std::abs(Channel(a, shift) - Channel(b, shift)));
    return d;
}

// What a premultiplied picture shows over an opaque one.
std::uint32_t Over(std::uint32_t top, std::uint32_t below) {
    const int a = static_cast<int>(AlphaOf(top));
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0})
        out |= static_cast<std::uint32_t>(
                   std::min(255, Channel(top, shift) + Channel(below, shift) * (255 - a) / 255))
               << shift;
    return out;
}

struct Desktop : NamedCase {
    const char* compositor;
    int runs;  // more where a fault came only now and then
    // The browser dialog is a part of the main window's own toplevel: the window manager
    // keeps no two toplevels together.
    bool oneWindow = false;
    // The test can click (XTest) and have the desktop move a window (VARNOSK_DESKTOP_MOVE).
    bool input = false;
    // The window manager draws a shadow around every window (Weston's, in its frame).
    bool shadows = false;
};

class Desktops : public testing::TestWithParam<Desktop> {};

// How many pixels of two shots of the screen differ by more than a level or two.
long Changed(const DesktopShot& a, const DesktopShot& b) {
    if (a.width != b.width || a.height != b.height) return static_cast<long>(a.pixels.size());
    long changed = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        if (Distance(a.pixels[i], b.pixels[i]) > 2) ++changed;
    return changed;
}

// Whether shown is the desktop's pixel under a shadow: every channel darkened alike.
bool Darkened(std::uint32_t shown, std::uint32_t desktop) {
    double low = 2, high = 0;
    for (int shift : {16, 8, 0}) {
        const int was = Channel(desktop, shift), is = Channel(shown, shift);
        if (is > was + 6) return false;
        if (was < 40) continue;
        const double ratio = static_cast<double>(is) / was;
        low = std::min(low, ratio);
        high = std::max(high, ratio);
    }
    return high - low <= 0.1;
}

// The start-up pictures shown now: override-redirect windows of the launcher's size (the
// splash, a process of its own, carries no pid).
std::vector<ScreenRect> StartupPictures(XSession& x) {
    std::vector<ScreenRect> found;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(x.display(), x.root(), &root, &parent, &children, &count) == 0) return found;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(x.display(), children[i], &a) != 0 && a.override_redirect &&
            a.map_state == IsViewable && a.width == kLauncherW && a.height == kLauncherH)
            found.push_back({a.x, a.y, a.width, a.height});
    }
    if (children != nullptr) XFree(children);
    return found;
}

// Pixels of rect (design units from the launcher's top-left corner at) where the screen
// differs from want(x, y) by more than a few levels.
template <class Want>
long Wrong(const DesktopShot& shot, ScreenRect at, const Rect& rect, Want want) {
    long wrong = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) {
            const std::optional<std::uint32_t> expected = want(x, y);
            if (expected && Distance(shot.At(at.x + x, at.y + y), *expected) > 6) ++wrong;
        }
    return wrong;
}

TEST_P(Desktops, ThePageLiesOnTheSkinWithBothButtonsAndNothingAround) {
    const Desktop desktop = GetParam();
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    if (const std::optional<int> code = RerunOnWaylandDesktop(
            std::string(info->test_suite_name()) + "." + info->name(), desktop.compositor)) {
        EXPECT_EQ(*code, 0) << "the run on " << desktop.compositor << " failed (its output above)";
        return;
    }
    ASSERT_EQ(WaylandCompositor(), desktop.compositor);
    const std::unique_ptr<platform::Image> skin = LoadPngImage(155);
    const std::unique_ptr<platform::Image> close = LoadPngImage(160);
    const std::unique_ptr<platform::Image> minimize = LoadPngImage(162);
    ASSERT_TRUE(skin && close && minimize);
    // The desktop as it stays (Weston's fades in at its start).
    std::optional<DesktopShot> empty = TakeDesktopShot();
    ASSERT_TRUE(empty) << "no screenshot of " << desktop.compositor;
    EXPECT_TRUE(WaitUntil(
        [&] {
            std::this_thread::sleep_for(300ms);
            std::optional<DesktopShot> next = TakeDesktopShot();
            const bool settled = next && Changed(*next, *empty) < 1000;
            if (next) empty = std::move(next);
            return settled;
        },
        10s))
        << "the desktop did not settle";

    HttpServer portal;
    portal.Handle("/url/weiduan.php", [](const HttpRequest&) {
        return HttpResponse{200, "text/html; charset=utf-8", kPortalPage};
    });
    portal.Handle("/typed", [](const HttpRequest&) { return HttpResponse{200, "text/plain", ""}; });
    XSession x;
    for (int run = 1; run <= desktop.runs; ++run) {
        SCOPED_TRACE("start " + std::to_string(run) + " of " + std::to_string(desktop.runs));
        // The last run's window gone (Weston fades a closed window out).
        EXPECT_TRUE(run == 1 || WaitUntil(
                                    [&] {
                                        const std::optional<DesktopShot> now = TakeDesktopShot();
                                        return now && Changed(*now, *empty) < 1000;
                                    },
                                    10s))
            << "the desktop did not come back as it was";
        ProgramRun program{VARNOSK_BINARY};
        program.UseServer(portal.HostPort());
        program.Start();
        // Until the window is there: a start-up picture only where the window comes.
        std::vector<ScreenRect> pictures;
        ::Window main = 0;
        ASSERT_TRUE(WaitUntil(
            [&] {
                for (const ScreenRect& r : StartupPictures(x))
                    if (std::find(pictures.begin(), pictures.end(), r) == pictures.end())
                        pictures.push_back(r);
                main = WindowOfPid(x, program.Pid(), "Varnosk");
                return main != 0 && x.Geometry(main).width == kLauncherW;
            },
            20s))
            << program.Output();
        std::optional<LauncherWindows> windows;
        if (desktop.oneWindow) {
            for (::Window w : x.FindWindowsOfPid(program.Pid()))
                EXPECT_TRUE(w == main || x.Geometry(w).width < kLauncherW)
                    << "a second toplevel over the main window";
            windows = LauncherWindows{main, 0};
        } else {
            windows = WaitForLauncherWindows(x, program.Pid(), 20s);
        }
        // Placed by then, the window manager's moves aside.
        const ScreenRect placed = x.Geometry(main);
        for (const ScreenRect& picture : pictures)
            EXPECT_EQ(picture, placed)
                << "the start-up picture showed at " << picture.x << "," << picture.y
                << ", the window came at " << placed.x << "," << placed.y;
        ASSERT_TRUE(windows) << program.Output();
        ScreenRect at = x.Geometry(windows->main);
        ASSERT_TRUE(empty->Contains(at)) << at.x << "," << at.y;

        // The page shows in its colour over all its place, a pixel's margin aside.
        const Rect page{kBrowser.left + 1, kBrowser.top + 1, kBrowser.right - 1,
                        kBrowser.bottom - 1};
        const auto pageColour = [](int, int) { return std::optional<std::uint32_t>(kPageRgb); };
        std::optional<DesktopShot> shot;
        const bool pageShown = WaitUntil(
            [&] {
                at = x.Geometry(windows->main);
                shot = TakeDesktopShot();
                return shot && shot->Contains(at) && Wrong(*shot, at, page, pageColour) == 0;
            },
            20s);
        shot = TakeDesktopShot(std::string("desktop-") + desktop.compositor + "-" +
                               std::to_string(run));
        ASSERT_TRUE(shot);
        EXPECT_TRUE(pageShown) << Wrong(*shot, at, page, pageColour) << " pixels of the page's "
                               << page.Width() * page.Height() << " are not its colour";

        // Both buttons, in their first frame, over the skin.
        for (const auto& [frame, image] :
             {std::pair{kCloseFrame, close.get()}, std::pair{kMinimizeFrame, minimize.get()}})
            EXPECT_LT(Wrong(*shot, at, frame,
                            [&](int px, int py) {
                                return std::optional<std::uint32_t>(
                                    Over(PixelAt(*image, px - frame.left, py - frame.top),
                                         PixelAt(*skin, px, py)));
                            }),
                      frame.Width() * frame.Height() / 50)
                << "the button at " << frame.left << "," << frame.top;

        // Around the skin and through its transparent pixels, the desktop as it was; where
        // the window manager shadows every window, no more than darkened.
        long changed = 0;
        for (int py = -24; py < kLauncherH + 24; ++py)
            for (int px = -24; px < kLauncherW + 24; ++px) {
                const bool inside = px >= 0 && py >= 0 && px < kLauncherW && py < kLauncherH;
                if ((inside && AlphaOf(PixelAt(*skin, px, py)) != 0) ||
                    !empty->Contains({at.x + px, at.y + py, 1, 1}))
                    continue;
                const std::uint32_t was = empty->At(at.x + px, at.y + py);
                const std::uint32_t is = shot->At(at.x + px, at.y + py);
                if (desktop.shadows ? !Darkened(is, was) : Distance(is, was) > 6) ++changed;
            }
        EXPECT_LT(changed, 100) << "pixels drawn around the skin";

        // A click on the skin starts a drag, and the window manager takes the clicked window
        // up: the page stays shown over it.
        if (desktop.input) {
            x.Click(at.x + 300, at.y + 450);
            x.Wait(500ms);
            EXPECT_TRUE(WaitUntil(
                [&] {
                    at = x.Geometry(windows->main);
                    shot = TakeDesktopShot();
                    return shot && shot->Contains(at) && Wrong(*shot, at, page, pageColour) == 0;
                },
                10s))
                << "the page went under the skin at a click on the skin";

            // The window manager's own move, as for the player's drag, carries the page.
            const ScreenRect from = at;
            const char* move = std::getenv("VARNOSK_DESKTOP_MOVE");
            ASSERT_NE(move, nullptr);
            const CommandResult moved =
                RunCommand({move, std::to_string(windows->main), std::to_string(from.x - 150),
                            std::to_string(from.y - 100)});
            ASSERT_EQ(moved.exitCode, 0) << moved.output;
            EXPECT_TRUE(WaitUntil(
                [&] {
                    at = x.Geometry(windows->main);
                    shot = TakeDesktopShot();
                    return at.x == from.x - 150 && at.y == from.y - 100 && shot &&
                           shot->Contains(at) && Wrong(*shot, at, page, pageColour) == 0;
                },
                15s))
                << "the page did not come along to " << at.x << "," << at.y;

            // The page has the keyboard.
            x.Key("x");
            EXPECT_TRUE(WaitUntil(
                [&] {
                    for (const HttpRequest& r : portal.Requests())
                        if (r.path == "/typed" && r.query == "x") return true;
                    return false;
                },
                5s))
                << "the typed key did not reach the page";
        }

        // The pair moves as one: a move of the main window, as the window manager does it
        // for a drag, carries the page along.
        if (std::string(desktop.compositor) == "mutter" ||
            std::string(desktop.compositor) == "kwin") {
            const ScreenRect from = at;
            // The pointer over the skin first: the window under it leads the move.
            x.MoveTo(from.x + 300, from.y + 450);
            x.Wait(300ms);
            x.RequestMove(windows->main, from.x - 150, from.y - 100);
            EXPECT_TRUE(WaitUntil(
                [&] {
                    at = x.Geometry(windows->main);
                    shot = TakeDesktopShot();
                    return at.x != from.x && x.Geometry(windows->dialog) == at && shot &&
                           shot->Contains(at) && Wrong(*shot, at, page, pageColour) == 0;
                },
                15s))
                << "the page did not come along to " << at.x << "," << at.y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Desktops,
                         testing::Values(Desktop{{"sway"}, "sway", 3, true, true},
                                         Desktop{{"weston"}, "weston", 3, true, false, true},
                                         Desktop{{"mutter"}, "mutter", 3},
                                         Desktop{{"kwin"}, "kwin", 1}),
                         CaseName());

}  // namespace
