// The confirmation dialog run modally over an owner window, driven by real input.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Bitmap.h"
#include "platform/Window.h"
#include "platform/gtk/CairoImage.h"
#include "platform/gtk/Native.h"
#include "support/MessageBoxRecorder.h"
#include "support/ModalScript.h"
#include "ui/ConfirmDlg.h"
#include "ui/GdiPlusPng.h"
// Last: the X headers' macros (Status, None) would break the others.
// clang-format off
#include <gdk/gdkx.h>
#include "support/ScreenFrame.h"
#include "support/XSession.h"
// clang-format on

using namespace platform;
using namespace testsupport;

namespace {

// Runs CConfirmDlg modally over a real owner window and checks its place, looks, texts and results
// through the X server. DoModal blocks the test, so the checks and the input are put into a
// ModalScript beforehand and play while the dialog runs. The fixture's Run wraps that pattern: it
// waits for Shown, records the rectangle, lets the test look, then acts. What a test wants to know
// about the live window has to be copied out in the look step, since the dialog has ended when Run
// returns.
constexpr Rect kOwnerRect{500, 300, 1300, 800};
// The owner is 800 by 500 and the dialog 256 by 110, so the left edge is 500 + 272 = 772 and the
// top is 300 + 195 = 495. Unlike Rect, which holds right and bottom, ScreenRect ends in width and
// height.
constexpr ScreenRect kCentred{500 + (800 - 256) / 2, 300 + (500 - 110) / 2, 256, 110};

// The main window stand-in: one colour, counting the presses that reach it.
class OwnerWindow : public platform::Window {
public:
    std::optional<COLORREF> OnCtlColor(ChildWindow*) override { return RGB(90, 40, 40); }
    // Counts the hit test and leaves the answer as it was; OwnerTakesNoInputWhileItRuns compares
    // the count before and after a click.
    int OnNcHitTest(Point p) override {
        ++hitTests;
        return DefaultHitTest(p);
    }
    int hitTests = 0;
};

class ConfirmDialog : public testing::Test {
protected:
    void SetUp() override {
        EnsureGtk();
        x.PumpWhileWaiting(true);
        ASSERT_TRUE(owner.CreateEx(WindowKind::AppWindow, nullptr, kOwnerRect));
        owner.ShowWindow(SW_SHOW);
        // The expected dialog position is worked out from kOwnerRect, so no test may begin before
        // the window manager has put the owner exactly there and made it active.
        ASSERT_TRUE(PumpUntil([&] {
            return gtk_window_is_active(platform::gtk::ToGtk(owner.GetSafeHwnd())) &&
                   owner.GetWindowRect() == kOwnerRect;
        }));
        SetMainWindow(&owner);
        background = LoadBitmap(177);
        ASSERT_NE(background, nullptr);
    }
    void TearDown() override {
        // Undoes SetMainWindow while the owner, a member of the fixture, still exists.
        SetMainWindow(nullptr);
        EXPECT_TRUE(boxes.Calls().empty()) << "the image layer started; no box is due";
    }

    ::Window Xid(CConfirmDlg& dlg) {
        return GDK_WINDOW_XID(
            gtk_widget_get_window(GTK_WIDGET(platform::gtk::ToGtk(dlg.GetSafeHwnd()))));
    }
    // The dialog is on the screen, painted, and has the keyboard.
    bool Shown(CConfirmDlg& dlg) {
        if (!dlg.IsWindowVisible() ||
            !gtk_window_is_active(platform::gtk::ToGtk(dlg.GetSafeHwnd())))
            return false;
        const ScreenRect r = x.Geometry(Xid(dlg));
        // The four points lie outside the button images and the areas where the texts are
        // measured, so the bare background must show there. One differing pixel means that
        // painting isn't finished, and the script asks again.
        for (Point p : {Point{10, 50}, Point{245, 20}, Point{128, 4}, Point{20, 104}}) {
            const std::uint32_t want = PixelOf(*background, p.x, p.y);
            if (x.PixelAt(r.x + p.x, r.y + p.y) != want) return false;
        }
        return true;
    }
    static std::uint32_t PixelOf(const Image& image, int px, int py) {
        // Holds the surface for as long as its pixels are read through the raw pointer.
        const platform::SurfacePtr sPixels = platform::gtk::SurfaceOf(image);
        cairo_surface_t* s = sPixels.get();
        // The stride counts bytes, so the row offset is added to the byte pointer before the cast
        // to 32-bit pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(s) + py * cairo_image_surface_get_stride(s));
        // Drops the top byte, which leaves 0xRRGGBB to compare with the screen's pixel.
        return row[px] & 0xFFFFFF;
    }
    // Runs the dialog; once it shows, `look` sees it (its screen rectangle) and `act`
    // plays input. Returns DoModal's result.
    int Run(CConfirmDlg& dlg, const std::function<void(const ScreenRect&)>& look,
            const std::function<void(const ScreenRect&)>& act) {
        ModalScript script;
        script.Then([&] { return dlg.IsWindow() && Shown(dlg); },
                    [&] {
                        // Taken before act, whose input may close the window; tests can still read
                        // the member after Run.
                        shown = x.Geometry(Xid(dlg));
                        if (look) look(shown);
                        act(shown);
                    });
        // Has to come before DoModal, which doesn't return until the dialog ends. After 10 s the
        // dialog is ended with -2, which is neither IDOK nor IDCANCEL, so a stuck run can't pass
        // for an answer.
        script.Start([&] { dlg.EndDialog(-2); }, 10s);
        const int result = dlg.DoModal();
        EXPECT_FALSE(script.TimedOut()) << "the dialog did not show or did not end";
        return result;
    }
    // Pixels of the screen rectangle that are near white.
    int WhitePixels(const ScreenRect& r) {
        int n = 0;
        // Each comparison adds 0 or 1. All three channels must exceed 200: 0xFFFFFF counts,
        // 0xFFFFC8 doesn't, as its blue is exactly 200.
        for (std::uint32_t p : x.Capture(r))
            n += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200;
        return n;
    }

    XSession x;
    MessageBoxRecorder boxes;
    OwnerWindow owner;
    std::unique_ptr<Image> background;
    ScreenRect shown;
};

TEST_F(ConfirmDialog, OpensCentredOverItsOwnerWithBackgroundAndButtons) {
    CConfirmDlg dlg;
    const std::unique_ptr<Image> confirm = LoadPngImage(175), cancel = LoadPngImage(176);
    // No valid frame is -1, so the checks below fail if the look step never ran.
    int confirmFrame = -1, cancelFrame = -1;
    Rect client;
    const int result = Run(
        dlg,
        [&](const ScreenRect& r) {
            client = dlg.GetClientRect();
            confirmFrame = ShownFrame(x, r.x + 40, r.y + 72, *confirm);
            cancelFrame = ShownFrame(x, r.x + 140, r.y + 72, *cancel);
        },
        [&](const ScreenRect&) { x.Key("Escape"); });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(shown, kCentred);
    EXPECT_EQ(client, (Rect{0, 0, 256, 110}));
    EXPECT_EQ(confirmFrame, 0);
    EXPECT_EQ(cancelFrame, 0);
}

TEST_F(ConfirmDialog, TextsFollowTheMode) {
    // The questions of modes 0 and 2 differ only in their last character, an ASCII question mark
    // against a full-width one, so the strings must not be normalised.
    const struct {
        int mode;
        std::u16string title, message;
    } cases[] = {
        {0, u"关闭游戏", u"确定要退出游戏吗?"},
        {1, u"选服", u"是否退出当前游戏，重新选择新服务器?"},
        {2, u"Static", u"确定要退出游戏吗？"},
    };
    for (const auto& c : cases) {
        CConfirmDlg dlg;
        // Set before Run, because the dialog is created and shown inside it.
        dlg.m_nMode = c.mode;
        std::u16string title, message;
        int titleInk = 0, messageInk = 0;
        Run(
            dlg,
            [&](const ScreenRect& r) {
                title = dlg.m_staticTitle.GetWindowText();
                message = dlg.m_staticMessage.GetWindowText();
                // Title and question are measured in separate boxes relative to the dialog's
                // corner. The limits are low, 20 of 3000 pixels here and 40 of 7600 below, since
                // glyphs fill little of their box.
                titleInk = WhitePixels(ScreenRect{r.x + 79, r.y + 10, 100, 30});
                messageInk = WhitePixels(ScreenRect{r.x + 28, r.y + 34, 200, 38});
            },
            [&](const ScreenRect&) { x.Key("Escape"); });
        EXPECT_TRUE(title == c.title) << "mode " << c.mode;
        EXPECT_TRUE(message == c.message) << "mode " << c.mode;
        EXPECT_GT(titleInk, 20) << "mode " << c.mode << ": the title is drawn in white";
        EXPECT_GT(messageInk, 40) << "mode " << c.mode << ": the question is drawn in white";
    }
}

TEST_F(ConfirmDialog, ResultsOfClicksAndKeys) {
    // Clicks are offsets from the dialog's corner, all at y 85. The pair at x 139 and 140 pins the
    // edge where the cancel button begins to cover the confirm button: with the dialog at 772,
    // those are screen columns 911 and 912.
    const struct {
        const char* name;
        std::function<void(XSession&, const ScreenRect&)> act;
        int result;
    } cases[] = {
        {"click on the confirm image at x 60",
         [](XSession& x, const ScreenRect& r) { x.Click(r.x + 60, r.y + 85); }, IDOK},
        {"click at x 139: the confirm button's window",
         [](XSession& x, const ScreenRect& r) { x.Click(r.x + 139, r.y + 85); }, IDOK},
        {"click at x 140: the cancel button lies above",
         [](XSession& x, const ScreenRect& r) { x.Click(r.x + 140, r.y + 85); }, IDCANCEL},
        {"click on the cancel image at x 200",
         [](XSession& x, const ScreenRect& r) { x.Click(r.x + 200, r.y + 85); }, IDCANCEL},
        {"click at x 250, where the cancel button shows no image",
         [](XSession& x, const ScreenRect& r) { x.Click(r.x + 250, r.y + 85); }, IDCANCEL},
        {"Enter", [](XSession& x, const ScreenRect&) { x.Key("Return"); }, IDOK},
        {"Escape", [](XSession& x, const ScreenRect&) { x.Key("Escape"); }, IDCANCEL},
        {"Alt+F4", [](XSession& x, const ScreenRect&) { x.Key("F4", {"Alt_L"}); }, IDCANCEL},
    };
    for (const auto& c : cases) {
        CConfirmDlg dlg;
        EXPECT_EQ(Run(dlg, nullptr, [&](const ScreenRect& r) { c.act(x, r); }), c.result) << c.name;
        // Takes the pointer off the spot where the next case's dialog opens, so each case starts
        // with it outside.
        x.MoveTo(5, 5);
    }
}

TEST_F(ConfirmDialog, OwnerTakesNoInputWhileItRuns) {
    CConfirmDlg dlg;
    ModalScript script;
    int hitsBefore = 0;
    script
        .Then([&] { return dlg.IsWindow() && Shown(dlg); },
              [&] {
                  hitsBefore = owner.hitTests;
                  // Screen point 550,350 is inside the owner but well clear of the dialog, which
                  // starts at 772,495.
                  x.Click(kOwnerRect.left + 50, kOwnerRect.top + 50);
                  x.Key("Return", {});
              })
        .Then([] { return true; }, [] {});
    // Enter after the click ends the run: the click on the owner must not have taken the
    // keyboard away from the dialog.
    script.Start([&] { dlg.EndDialog(-2); }, 15s);
    // IDOK shows that Enter still reached the dialog after the click; had the keyboard gone
    // elsewhere, the time limit would end the run with -2.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(owner.hitTests, hitsBefore);
}

}  // namespace
