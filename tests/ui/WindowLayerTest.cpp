// The window layer on a real X server: layered appearance, click-through, dragging,
// colour keys and owned pop-ups.

#include <gtest/gtest.h>

#include "platform/ChildWindow.h"
#include "platform/Window.h"
#include "platform/gtk/CairoImage.h"
#include "platform/gtk/Native.h"
#include "support/TestWindows.h"
#include "support/XSession.h"

using namespace platform;
using namespace testsupport;

namespace {

// A layered window that drags on every visible pixel and records its moves.
class DragWindow : public platform::Window {
public:
    int OnNcHitTest(Point p) override {
        ++hitTests;
        // HTCAPTION makes a visible pixel act like a title bar, so a press there starts a move.
        // Any other default answer becomes HTNOWHERE, which leaves the point to whatever lies
        // beneath.
        return DefaultHitTest(p) == HTCLIENT ? HTCAPTION : HTNOWHERE;
    }
    void OnMove(int x, int y) override { lastMove = Point{x, y}; }
    int hitTests = 0;
    // Empty until the first OnMove, so a test can tell no move from a move to 0, 0.
    std::optional<Point> lastMove;
};

// 300 x 100: left third alpha 0, middle third green at alpha 128, right third opaque blue.
std::unique_ptr<Image> MakeSkin() {
    auto image = std::make_unique<Image>(300, 100);
    const SurfacePtr s = gtk::SurfaceOf(*image);
    cairo_t* cr = cairo_create(s.get());
    // SOURCE replaces pixels instead of blending onto them, so the surface holds exactly the alpha
    // given here. Under cairo's default operator, painting with alpha 0 would change nothing.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_source_rgba(cr, 0, 1, 0, 128 / 255.0);
    cairo_rectangle(cr, 100, 0, 100, 100);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 200, 0, 100, 100);
    cairo_fill(cr);
    cairo_destroy(cr);
    return image;
}

class WindowLayer : public testing::Test {
protected:
    void SetUp() override {
        EnsureGtk();
        // The windows under test live in this process, so its main loop has to run while the X
        // session waits, or they could neither paint nor answer input.
        x.PumpWhileWaiting(true);
        // Blending and see-through pixels depend on a compositor, so no test starts before one is
        // running.
        ASSERT_TRUE(PumpUntil([&] { return x.CompositorRunning(); }));
    }
    // Waits until the window is mapped and painted.
    void Settle(platform::Window& w) {
        // There is no GdkWindow until the widget is realised, hence the null check. Viewable means
        // mapped along with its ancestors, not yet painted, which is why a fixed pause follows.
        ASSERT_TRUE(PumpUntil([&] {
            GdkWindow* g = gtk_widget_get_window(GTK_WIDGET(platform::gtk::ToGtk(w.GetSafeHwnd())));
            return g != nullptr && gdk_window_is_viewable(g);
        }));
        Pump(300ms);
    }
    XSession x;
};

// Takes one byte from 0xRRGGBB: shift 16 gives red, 8 green and 0 blue, so 0xFF0000 with shift 16
// gives 255.
int Channel(std::uint32_t rgb, int shift) {
    return static_cast<int>((rgb >> shift) & 0xFF);
}

// The compositor paints in its own time: wait for the pixel, then report what is there.
std::uint32_t PixelSoon(XSession& x, int px, int py, std::uint32_t expected) {
    // A timeout is not reported here. The pixel is read again and returned, so the caller's
    // comparison fails and prints the colour really found. With SHOT set, a timeout also saves a
    // screenshot and the window tree under /tmp.
    if (!PumpUntil([&] { return x.PixelAt(px, py) == expected; }, 3s) && getenv("SHOT"))
        system("import -window root /tmp/fail.png; xwininfo -root -tree > /tmp/fail.tree");
    return x.PixelAt(px, py);
}

TEST_F(WindowLayer, LayeredSurfaceBlendsOverWhatLiesBeneathAndLetsAlphaZeroThrough) {
    SolidWindow below(RGB(255, 0, 0));
    ASSERT_TRUE(below.CreateEx(WindowKind::AppWindow, nullptr, Rect{100, 100, 600, 400}));
    below.ShowWindow(SW_SHOW);
    Settle(below);
    ASSERT_EQ(PixelSoon(x, 120, 120, 0xFF0000u), 0xFF0000u);

    DragWindow skin;
    ASSERT_TRUE(skin.CreateEx(WindowKind::AppWindow, nullptr, Rect{150, 150, 160, 160}));
    skin.SetExStyle(WS_EX_LAYERED);
    const std::unique_ptr<Image> surface = MakeSkin();
    // The window was created only 10 by 10; its size of 300 by 100 comes from this call.
    ASSERT_TRUE(UpdateLayeredWindow(&skin, surface.get(), Point{150, 150}, Size{300, 100}));
    skin.ShowWindow(SW_SHOW);
    Settle(skin);

    EXPECT_EQ(skin.GetWindowRect(), (Rect{150, 150, 450, 250}));
    // With the skin at 150, 150, screen x 200, 300 and 400 are skin x 50, 150 and 250, one point
    // in each third.
    EXPECT_EQ(PixelSoon(x, 200, 200, 0xFF0000u), 0xFF0000u);  // alpha 0: the window beneath
    EXPECT_EQ(PixelSoon(x, 400, 200, 0x0000FFu), 0x0000FFu);  // opaque artwork
    const std::uint32_t blend = x.PixelAt(300, 200);          // green at 128 over red
    // Red keeps 255 * (1 - 128/255) = 127 and green adds 255 * 128/255 = 128. The tolerance of 2
    // allows for rounding in the compositor.
    EXPECT_NEAR(Channel(blend, 16), 127, 2);
    EXPECT_NEAR(Channel(blend, 8), 128, 2);
    EXPECT_NEAR(Channel(blend, 0), 0, 2);

    const int skinHits = skin.hitTests;
    // Starts on the opaque third and moves by 100, 60, so the corner goes from 150, 150 to 250,
    // 210.
    x.Drag(400, 200, 500, 260);
    EXPECT_TRUE(PumpUntil([&] { return skin.GetWindowRect().left == 250; }, 3s));
    EXPECT_GT(skin.hitTests, skinHits);
    EXPECT_EQ(skin.GetWindowRect(), (Rect{250, 210, 550, 310}));
    ASSERT_TRUE(skin.lastMove.has_value());
    EXPECT_EQ(*skin.lastMove, (Point{250, 210}));

    // Last: a click on the window beneath raises it.
    below.hitTests = 0;
    // The skin now starts at 250, 210, so this point is 50, 30 inside it, in the alpha-0 third,
    // and also lies within the red window.
    x.Click(300, 240);
    EXPECT_TRUE(PumpUntil([&] { return below.hitTests > 0; })) << "alpha-0 pixel kept the click";
}

TEST_F(WindowLayer, ColourKeyedBackgroundIsTransparentAroundItsControls) {
    SolidWindow below(RGB(255, 0, 0));
    ASSERT_TRUE(below.CreateEx(WindowKind::AppWindow, nullptr, Rect{100, 100, 600, 400}));
    below.ShowWindow(SW_SHOW);
    Settle(below);

    SolidWindow keyed(RGB(255, 255, 0));
    ASSERT_TRUE(keyed.CreateEx(WindowKind::OwnedPopup, &below, Rect{100, 100, 600, 400}));
    keyed.SetExStyle(WS_EX_LAYERED);
    // The key is the window's own background colour, so the whole background drops out. Alpha 255
    // leaves everything else opaque.
    ASSERT_TRUE(
        SetLayeredWindowAttributes(&keyed, RGB(255, 255, 0), 255, LWA_COLORKEY | LWA_ALPHA));
    ChildWindow control;
    GtkWidget* area = gtk_drawing_area_new();
    // The unary plus turns the lambda into a plain function pointer, which G_CALLBACK needs for
    // its cast.
    g_signal_connect(area, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t* cr, gpointer) {
                         cairo_set_source_rgb(cr, 0, 0, 1);
                         cairo_paint(cr);
                         return FALSE;
                     }),
                     nullptr);
    // The window starts at 100, 100, so the control covers 150 to 250 on screen both ways: 200,
    // 200 falls on it and 300, 300 on the keyed background.
    control.Attach(&keyed, 1000, gtk::FromGtk(area), Rect{50, 50, 150, 150}, true);
    keyed.ShowWindow(SW_SHOW);
    Settle(keyed);

    EXPECT_EQ(PixelSoon(x, 300, 300, 0xFF0000u),
              0xFF0000u);  // key colour: the window beneath shows
    EXPECT_EQ(PixelSoon(x, 200, 200, 0x0000FFu), 0x0000FFu);  // the control
    // Reset first, so that only hit tests from the coming click count.
    below.hitTests = 0;
    x.Click(300, 300);
    EXPECT_TRUE(PumpUntil([&] { return below.hitTests > 0; }));
}

TEST_F(WindowLayer, OwnedPopupFollowsItsOwnersMinimiseAndRestore) {
    SolidWindow owner(RGB(0, 128, 0));
    ASSERT_TRUE(owner.CreateEx(WindowKind::AppWindow, nullptr, Rect{200, 200, 500, 400}));
    owner.SetWindowText(u"Owner");
    owner.ShowWindow(SW_SHOW);
    Settle(owner);
    SolidWindow popup(RGB(0, 0, 128));
    ASSERT_TRUE(popup.CreateEx(WindowKind::OwnedPopup, &owner, Rect{250, 250, 350, 350}));
    popup.SetWindowText(u"Popup");
    popup.ShowWindow(SW_SHOW);
    Settle(popup);
    ASSERT_EQ(x.FindWindows("Popup").size(), 1u);
    EXPECT_TRUE(x.HasState(x.FindWindows("Popup")[0], "_NET_WM_STATE_SKIP_TASKBAR"));

    // A click on the owner raises it; its pop-up comes back above it.
    x.Click(480, 380);
    // 0x000080 is the pop-up's blue; an owner lying on top would show 0x008000 here.
    EXPECT_EQ(PixelSoon(x, 300, 300, 0x000080u), 0x000080u) << "the owner covered its pop-up";

    owner.ShowWindow(SW_MINIMIZE);
    EXPECT_TRUE(PumpUntil([&] { return owner.IsIconic() && !popup.IsWindowVisible(); }));
    // The line above asks the program's own window state; this one asks the X server, which may
    // follow a little later.
    EXPECT_TRUE(PumpUntil([&] { return x.FindWindows("Popup").empty(); }));

    owner.ShowWindow(SW_RESTORE);
    EXPECT_TRUE(PumpUntil([&] { return !owner.IsIconic() && popup.IsWindowVisible(); }));
    EXPECT_TRUE(PumpUntil([&] { return !x.FindWindows("Popup").empty(); }));
    // The waits above cover visibility, not position, so a late move gets time to arrive before
    // the rectangle is compared.
    Pump(200ms);
    EXPECT_EQ(popup.GetWindowRect(), (Rect{250, 250, 350, 350}));
}

}  // namespace
