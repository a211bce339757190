// The real program on the screens players have: without a compositor, on small screens,
// at scale 2, typed to right after it starts, and in a Chinese locale without an input
// method server. Each case that needs a session of another kind runs in one of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/PngImage.h"
#include "platform/Resource.h"
#include "platform/Scale.h"
#include "support/CaseName.h"
#include "support/Command.h"
#include "support/HttpServer.h"
#include "support/LauncherWindows.h"
#include "support/OwnSession.h"
#include "support/Pixels.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"
#include "support/XSession.h"
#include "ui/GdiPlusPng.h"

using namespace testsupport;
using platform::Rect;

namespace {

constexpr std::uint32_t kPageRgb = 0x1E90FF;
// Design units: the launcher, the browser in it and the two button frames.
constexpr int kLauncherW = 1334, kLauncherH = 725;
constexpr Rect kBrowser{560, 177, 1191, 623};
constexpr Rect kMinimizeFrame{1173, 137, 1212, 176};
constexpr Rect kCloseFrame{1208, 115, 1262, 169};
// An opaque point of the artwork, on the main window only.
constexpr platform::Point kSkinPoint{300, 450};

// Two fields that report what they hold; drawn in the page's colour, so that the page
// reads as one colour on the screen.
constexpr char kPortalPage[] = R"(<!doctype html>
<html><body style="margin:0;background:#1e90ff">
<style>input{border:0;padding:0;margin:0;width:20px;height:10px;background:#1e90ff;
color:#1e90ff;outline:none;caret-color:transparent}</style>
<input id="a" autofocus><input id="b">
<script>
for (const id of ["a", "b"])
  document.getElementById(id).addEventListener("input", e => {
    const x = new XMLHttpRequest();
    x.open("GET", "/report?" + id + "=" + encodeURIComponent(e.target.value), false);
    x.send();
  });
</script></body></html>)";

int Channel(std::uint32_t v, int shift) {
    return static_cast<int>((v >> shift) & 0xFF);
}

bool Near(std::uint32_t a, std::uint32_t b, int tolerance = 2) {
    for (int shift : {16, 8, 0})
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) return false;
    return true;
}

// The program against a local portal, and the two windows it shows.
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

    void SetEnv(const std::string& name, const std::string& value) { m_run.SetEnv(name, value); }

    // Starts the program and waits for the main window and the browser dialog.
    bool Start() {
        m_run.Start();
        const auto windows = WaitForLauncherWindows(x, m_run.Pid(), 10s);
        main = windows ? windows->main : 0;
        dialog = windows ? windows->dialog : 0;
        return windows.has_value();
    }

    // The screen's pixels of a rectangle of the launcher (design units at this scale).
    std::vector<std::uint32_t> Capture(const Rect& design, double scale, ScreenRect* where) {
        const ScreenRect at = x.Geometry(main);
        const Rect r = platform::ScaleRect(design, scale);
        *where = ScreenRect{at.x + r.left, at.y + r.top, r.Width(), r.Height()};
        return x.Capture(*where);
    }

    // The page shows, in its colour, over the whole browser area (inside a pixel's margin
    // for the rounding of its edges).
    bool PageFillsTheBrowserArea(double scale) {
        const Rect r = platform::ScaleRect(kBrowser, scale);
        const Rect inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        return WaitUntil(
            [&] {
                const ScreenRect at = x.Geometry(main);
                const std::vector<std::uint32_t> pixels =
                    x.Capture({at.x + inner.left, at.y + inner.top, inner.Width(), inner.Height()});
                return !pixels.empty() && std::all_of(pixels.begin(), pixels.end(),
                                                      [](auto p) { return Near(p, kPageRgb); });
            },
            15s);
    }

    // The value a field of the page last reported.
    std::string Reported(const std::string& field) {
        std::string value;
        for (const HttpRequest& r : m_portal.Requests())
            if (r.path == "/report" && r.query.rfind(field + "=", 0) == 0)
                value = r.query.substr(field.size() + 1);
        return value;
    }

    bool Together() { return x.Geometry(main) == x.Geometry(dialog); }

    std::string Output() const { return m_run.Output(); }

    XSession x;
    ::Window main = 0, dialog = 0;

private:
    HttpServer m_portal;
    ProgramRun m_run{VARNOSK_BINARY};
};

// Shaped windows show the skin whole: every opaque pixel of the artwork that the page and
// the button frames leave free is on the screen as it is (below the minimise button's
// frame, too, where its window reaches 36 pixels further down).
TEST(Screens, WithoutACompositorEveryOpaqueSkinPixelOutsideThePageShows) {
    RUN_IN_OWN_SESSION({{"VARNOSK_X_COMPOSITOR", "0"}});
    EnsureGtk();
    Launcher launcher;
    ASSERT_TRUE(launcher.Start()) << launcher.Output();
    ASSERT_FALSE(launcher.x.CompositorRunning());
    ASSERT_TRUE(launcher.PageFillsTheBrowserArea(1.0)) << launcher.Output();

    const std::unique_ptr<platform::Image> skin = LoadPngImage(155);
    ASSERT_TRUE(skin && skin->Width() == kLauncherW);
    ScreenRect where;
    const std::vector<std::uint32_t> screen =
        launcher.Capture(Rect{0, 0, kLauncherW, kLauncherH}, 1.0, &where);
    ASSERT_EQ(screen.size(), static_cast<std::size_t>(kLauncherW) * kLauncherH);
    long compared = 0, wrong = 0;
    for (int y = 0; y < kLauncherH; ++y)
        for (int x = 0; x < kLauncherW; ++x) {
            const platform::Point p{x, y};
            const std::uint32_t art = PixelAt(*skin, x, y);
            if (AlphaOf(art) != 255 || kBrowser.Contains(p) || kMinimizeFrame.Contains(p) ||
                kCloseFrame.Contains(p))
                continue;
            ++compared;
            if (!Near(screen[static_cast<std::size_t>(y) * kLauncherW + x], art & 0xFFFFFF) &&
                wrong++ == 0)
                ADD_FAILURE() << "first hole at " << x << "," << y;
        }
    EXPECT_EQ(wrong, 0) << "of " << compared << " opaque pixels";
}

struct SmallScreen : NamedCase {
    int width, height;
};

class SmallScreens : public testing::TestWithParam<SmallScreen> {};

// The window manager does not shrink the windows to the screen, and the browser dialog
// stays over the main window: the launcher is shown smaller as a whole, and a drag to the
// screen's edges keeps the two windows together.
TEST_P(SmallScreens, TheLauncherFitsAsOneAndDragsAsOne) {
    const SmallScreen screen = GetParam();
    RUN_IN_OWN_SESSION({{"VARNOSK_X_SCREEN", std::to_string(screen.width) + "x" +
                                                 std::to_string(screen.height) + "x24"}});
    Launcher launcher;
    ASSERT_TRUE(launcher.Start()) << launcher.Output();
    const double scale = std::min({1.0, static_cast<double>(screen.width) / kLauncherW,
                                   static_cast<double>(screen.height) / kLauncherH});
    const ScreenRect at = launcher.x.Geometry(launcher.main);
    EXPECT_EQ(at.width, platform::ScaleLength(kLauncherW, scale));
    EXPECT_EQ(at.height, platform::ScaleLength(kLauncherH, scale));
    EXPECT_TRUE(at.x >= 0 && at.y >= 0 && at.x + at.width <= screen.width &&
                at.y + at.height <= screen.height)
        << at.x << "," << at.y;
    EXPECT_TRUE(launcher.Together());
    EXPECT_TRUE(launcher.PageFillsTheBrowserArea(scale)) << launcher.Output();

    // To the left edge, then to the bottom-right corner, then back past the top-left one.
    const platform::Point grip{platform::ScaleLength(kSkinPoint.x, scale),
                               platform::ScaleLength(kSkinPoint.y, scale)};
    const std::vector<std::pair<int, int>> targets{
        {0, at.y + grip.y}, {screen.width - 1, screen.height - 1}, {0, 0}};
    for (const auto& [toX, toY] : targets) {
        const ScreenRect from = launcher.x.Geometry(launcher.main);
        launcher.x.Drag(from.x + grip.x, from.y + grip.y, toX, toY, 20);
        EXPECT_TRUE(WaitUntil(
            [&] {
                const ScreenRect now = launcher.x.Geometry(launcher.main);
                return now.x != from.x && launcher.Together();
            },
            5s))
            << "after the drag to " << toX << "," << toY;
        launcher.x.Wait(300ms);
        EXPECT_TRUE(launcher.Together()) << "after the drag to " << toX << "," << toY;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SmallScreens,
                         testing::Values(SmallScreen{{"1280 x 720"}, 1280, 720},
                                         SmallScreen{{"1024 x 768"}, 1024, 768}),
                         CaseName());

// The artwork of a desktop of scale 2 is drawn at 2x, not enlarged: a detail of the title
// matches the 2x picture and not the 1x picture enlarged.
TEST(Screens, AtScale2TheLauncherIs2668x1450WithItsArtworkAt2x) {
    RUN_IN_OWN_SESSION({{"GDK_SCALE", "2"}, {"VARNOSK_X_SCREEN", "3840x2160x24"}});
    Launcher launcher;
    ASSERT_TRUE(launcher.Start()) << launcher.Output();
    const ScreenRect at = launcher.x.Geometry(launcher.main);
    EXPECT_EQ(at.width, 2668);
    EXPECT_EQ(at.height, 1450);
    EXPECT_TRUE(launcher.Together());
    EXPECT_TRUE(launcher.PageFillsTheBrowserArea(2.0)) << launcher.Output();

    // The game's title on the arch, in physical pixels.
    const Rect detail{200, 240, 1000, 360};
    const std::vector<std::uint32_t> screen = launcher.x.Capture(
        {at.x + detail.left, at.y + detail.top, detail.Width(), detail.Height()});
    const auto picture = [](int scale) {
        const auto resource = platform::FindProgramResource(platform::kPngResource, 155, scale);
        return resource ? platform::DecodePng(resource->Bytes()) : nullptr;
    };
    const std::unique_ptr<platform::Image> at2x = picture(2), at1x = picture(1);
    ASSERT_TRUE(at2x && at1x);
    ASSERT_EQ(at2x->PixelWidth(), 2668);
    double off2x = 0, off1x = 0;
    for (int y = 0; y < detail.Height(); ++y)
        for (int x = 0; x < detail.Width(); ++x) {
            const std::uint32_t got = screen[static_cast<std::size_t>(y) * detail.Width() + x];
            const std::uint32_t want2x = PixelAt(*at2x, detail.left + x, detail.top + y);
            const std::uint32_t want1x =
                PixelAt(*at1x, (detail.left + x) / 2, (detail.top + y) / 2);
            for (int shift : {16, 8, 0}) {
                off2x += std::abs(Channel(got, shift) - Channel(want2x, shift));
                off1x += std::abs(Channel(got, shift) - Channel(want1x, shift));
            }
        }
    const double count = 3.0 * detail.Width() * detail.Height();
    EXPECT_LT(off2x / count, 1.0) << "the screen shows the 2x picture";
    EXPECT_GT(off1x / count, 4 * off2x / count + 1) << "not the 1x picture enlarged";
}

// An Xft.dpi past any screen (a window wider than X allows) or no number at all is
// ignored with a line on standard error: the launcher comes up at scale 1.
TEST(Screens, AnXftDpiOutsideScales1To4IsIgnoredWithAWarning) {
    TempDir dir;
    for (const char* dpi : {"32000", "1e12", "nan", "-96"}) {
        SCOPED_TRACE(dpi);
        const std::string resources = (dir / "resources").string();
        std::ofstream(resources) << "Xft.dpi: " << dpi << "\n";
        const CommandResult set = RunCommand({"xrdb", "-merge", resources});
        ASSERT_EQ(set.exitCode, 0) << set.output;
        Launcher launcher;
        ASSERT_TRUE(launcher.Start()) << launcher.Output();
        const ScreenRect at = launcher.x.Geometry(launcher.main);
        EXPECT_EQ(at.width, 1334);
        EXPECT_EQ(at.height, 725);
        EXPECT_NE(launcher.Output().find(std::string("ignoring the X resource Xft.dpi \"") + dpi),
                  std::string::npos)
            << launcher.Output();
    }
}

// Without a click: the page has the keyboard as soon as it shows, Tab moves on to its
// next field, and activating the main window leaves the keyboard with the page.
TEST(Screens, KeysTypedRightAfterStartReachThePage) {
    Launcher launcher;
    ASSERT_TRUE(launcher.Start()) << launcher.Output();
    ASSERT_TRUE(launcher.PageFillsTheBrowserArea(1.0)) << launcher.Output();
    for (const char* key : {"a", "b", "c", "Tab", "x"}) launcher.x.Key(key);
    EXPECT_TRUE(WaitUntil([&] { return launcher.Reported("a") == "abc"; }, 5s))
        << "the first field holds '" << launcher.Reported("a") << "'";
    EXPECT_TRUE(WaitUntil([&] { return launcher.Reported("b") == "x"; }, 5s))
        << "Tab moved on to the second field";

    // The main window activated, as Alt+Tab or the taskbar does: the keys still go to the
    // page.
    launcher.x.RequestActivate(launcher.main);
    launcher.x.Wait(500ms);
    launcher.x.Key("y");
    EXPECT_TRUE(WaitUntil([&] { return launcher.Reported("b") == "xy"; }, 5s))
        << "the second field holds '" << launcher.Reported("b") << "'";
}

struct InputMethodCase : NamedCase {
    std::map<std::string, std::string> env;
};

// zh_CN.UTF-8, made for the tests where the system has not generated it.
std::string ChineseLocales() {
    static TempDir dir;
    static const bool made =
        std::system(("localedef -i zh_CN -f UTF-8 " + (dir.Path() / "zh_CN.UTF-8").string() +
                     " >/dev/null 2>&1")
                        .c_str()) == 0;
    return made ? dir.Path().string() : std::string();
}

class WithoutAnInputMethodServer : public testing::TestWithParam<InputMethodCase> {};

// GTK's XIM module (its choice in a Chinese locale, or asked for by name) with no XIM
// server: the page still paints and takes the keys.
TEST_P(WithoutAnInputMethodServer, ThePagePaintsAndTakesKeys) {
    std::map<std::string, std::string> env = GetParam().env;
    if (env.count("LC_ALL") != 0 && std::getenv("VARNOSK_TEST_OWN_SESSION") == nullptr) {
        const std::string locales = ChineseLocales();
        ASSERT_FALSE(locales.empty()) << "localedef could not make zh_CN.UTF-8";
        env["LOCPATH"] = locales;
    }
    env["XMODIFIERS"] = "";
    RUN_IN_OWN_SESSION(env);
    Launcher launcher;
    for (const auto& [name, value] : GetParam().env) launcher.SetEnv(name, value);
    ASSERT_TRUE(launcher.Start()) << launcher.Output();
    EXPECT_TRUE(launcher.PageFillsTheBrowserArea(1.0)) << launcher.Output();
    for (const char* key : {"a", "b"}) launcher.x.Key(key);
    EXPECT_TRUE(WaitUntil([&] { return launcher.Reported("a") == "ab"; }, 5s))
        << "the field holds '" << launcher.Reported("a") << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Table, WithoutAnInputMethodServer,
    testing::Values(InputMethodCase{{"chinese locale"}, {{"LC_ALL", "zh_CN.UTF-8"}}},
                    InputMethodCase{{"xim by name"}, {{"GTK_IM_MODULE", "xim"}}}),
    CaseName());

class WithAnInputMethodServer : public testing::TestWithParam<InputMethodCase> {};

// uim's XIM server, named by XMODIFIERS, and XIM chosen by the locale or by name: the page
// still paints (XIM gets the toplevel, no native child over the page) and the keys reach
// the field through the server.
TEST_P(WithAnInputMethodServer, ThePagePaintsAndTakesKeys) {
    std::map<std::string, std::string> env = GetParam().env;
    env["LC_ALL"] = "zh_CN.UTF-8";
    env["XMODIFIERS"] = "@im=uim";
    if (std::getenv("VARNOSK_TEST_OWN_SESSION") == nullptr) {
        const std::string locales = ChineseLocales();
        ASSERT_FALSE(locales.empty()) << "localedef could not make zh_CN.UTF-8";
        env["LOCPATH"] = locales;
    }
    RUN_IN_OWN_SESSION(env);
    ASSERT_TRUE(std::filesystem::exists("/usr/bin/uim-xim")) << "uim-xim is not installed";
    ProgramRun server{"/usr/bin/uim-xim", ProgramRun::InPlace{}};
    server.Start();
    XSession x;
    const Atom selection = XInternAtom(x.display(), "@server=uim", False);
    ASSERT_TRUE(WaitUntil([&] { return XGetSelectionOwner(x.display(), selection) != None; }, 10s))
        << "uim-xim did not take its selection: " << server.Output();

    Launcher launcher;
    ASSERT_TRUE(launcher.Start()) << launcher.Output();
    EXPECT_TRUE(launcher.PageFillsTheBrowserArea(1.0)) << launcher.Output();
    for (const char* key : {"a", "b"}) launcher.x.Key(key);
    EXPECT_TRUE(WaitUntil([&] { return launcher.Reported("a") == "ab"; }, 5s))
        << "the field holds '" << launcher.Reported("a") << "'";
    EXPECT_TRUE(launcher.PageFillsTheBrowserArea(1.0)) << "a key covered the page";
}

INSTANTIATE_TEST_SUITE_P(Table, WithAnInputMethodServer,
                         testing::Values(InputMethodCase{{"chinese locale"}, {}},
                                         InputMethodCase{{"xim by name"},
                                                         {{"GTK_IM_MODULE", "xim"}}}),
                         CaseName());

}  // namespace
