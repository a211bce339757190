// The layered renderer on a real X server with the real skin (PNG 155): the image becomes
// the window's whole appearance, blended over what lies beneath by its alpha.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gdk/gdkx.h>

#include "platform/DialogTemplate.h"
#include "platform/Window.h"
#include "platform/gtk/CairoImage.h"
#include "platform/gtk/Native.h"
#include "support/OwnSession.h"
#include "support/Pixels.h"
#include "support/TestWindows.h"
#include "support/XSession.h"
#include "ui/LayeredSkin.h"
#include "ui/UpdateLayeredTool.h"

using namespace platform;
using namespace testsupport;

namespace {

constexpr std::uint32_t kBackground = 0x28A05A;  // what lies beneath: RGB 40, 160, 90

int Channel(std::uint32_t v, int shift) {
    return static_cast<int>((v >> shift) & 0xFF);
}

// The premultiplied pixel over the background, as the screen must show it.
std::uint32_t Over(std::uint32_t argb, std::uint32_t rgb) {
    const int a = static_cast<int>(argb >> 24);
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const int c = Channel(argb, shift) + (Channel(rgb, shift) * (255 - a) + 127) / 255;
        out |= static_cast<std::uint32_t>(c) << shift;
    }
    return out;
}

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

class LayeredSkin : public testing::Test {
protected:
    void SetUp() override {
        EnsureGtk();
        x.PumpWhileWaiting(true);
    }
    // A hidden window of 300 x 200 at (100, 100) painted by the skin.
    void CreatePlain(platform::Window& window, CLayeredSkin& skin) {
        ASSERT_TRUE(window.CreateEx(WindowKind::AppWindow, nullptr, Rect{100, 100, 400, 300}));
        skin.m_hLayeredWnd = &window;
    }
    // The window's X id as the window manager sees it (its frame's client).
    ::Window XidOf(platform::Window& w) {
        return GDK_WINDOW_XID(
            gtk_widget_get_window(GTK_WIDGET(platform::gtk::ToGtk(w.GetSafeHwnd()))));
    }
    // The skin over a solid background window, both shown and settled.
    void ShowSkinOverBackground(platform::Window& skinWindow, CLayeredSkin& skin) {
        ASSERT_TRUE(below.CreateEx(WindowKind::AppWindow, nullptr, Rect{0, 0, 1920, 1080}));
        below.ShowWindow(SW_SHOW);
        ASSERT_TRUE(SettleWindow(below));
        ASSERT_TRUE(skinWindow.CreateEx(WindowKind::AppWindow, nullptr, Rect{200, 150, 500, 350}));
        skin.m_hLayeredWnd = &skinWindow;
        ASSERT_TRUE(skin.m_png.Load(155));
        skin.PaintLayered();
        skinWindow.ShowWindow(SW_SHOW);
        ASSERT_TRUE(SettleWindow(skinWindow));
    }

    XSession x;
    SolidWindow below{RGB(0x28, 0xA0, 0x5A)};
};

TEST_F(LayeredSkin, ToolIsMadeOnceWithBothEntryPointsOnThisDisplay) {
    UpdateLayeredTool* tool = UpdateLayeredTool::Instance();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(UpdateLayeredTool::Instance(), tool);
    EXPECT_EQ(tool->m_pfnUpdateLayeredWindow, &platform::UpdateLayeredWindow);
    EXPECT_EQ(tool->m_pfnSetLayeredWindowAttributes, &platform::SetLayeredWindowAttributes);
}

// Every pixel on the screen is the skin's premultiplied pixel over the background: the
// artwork where alpha is 255, the background where it is 0, the blend in between.
TEST_F(LayeredSkin, ScreenShowsTheSkinBlendedOverWhatLiesBeneath) {
    ASSERT_TRUE(PumpUntil([&] { return x.CompositorRunning(); }));
    platform::Window window;
    CLayeredSkin skin;
    ShowSkinOverBackground(window, skin);
    // Takes the image's size at its own top-left corner, and the layered style once.
    ASSERT_EQ(window.GetWindowRect(), (Rect{200, 150, 1534, 875}));
    EXPECT_NE(window.GetExStyle() & WS_EX_LAYERED, 0u);
    EXPECT_EQ(window.ExStyleWrites(), 1);

    const platform::SurfacePtr artPixels = platform::gtk::SurfaceOf(*skin.m_png.m_pImage);
    cairo_surface_t* art = artPixels.get();
    const std::uint32_t opaqueProbe = PixelAt(art, 875, 400);  // inside the browser frame
    ASSERT_EQ(opaqueProbe >> 24, 255u);
    ASSERT_TRUE(
        PumpUntil([&] { return x.PixelAt(200 + 875, 150 + 400) == (opaqueProbe & 0xFFFFFF); }, 3s));

    const std::vector<std::uint32_t> screen = x.Capture({200, 150, 1334, 725});
    ASSERT_EQ(screen.size(), 1334u * 725u);
    long counts[3] = {0, 0, 0}, wrong[3] = {0, 0, 0};  // alpha 0, partial, 255
    for (int y = 0; y < 725; ++y)
        for (int px = 0; px < 1334; ++px) {
            const std::uint32_t src = PixelAt(art, px, y);
            const std::uint32_t want = Over(src, kBackground);
            const std::uint32_t got = screen[static_cast<std::size_t>(y) * 1334 + px];
            const int kind = (src >> 24) == 0 ? 0 : (src >> 24) == 255 ? 2 : 1;
            ++counts[kind];
            for (int shift : {16, 8, 0})
                if (std::abs(Channel(got, shift) - Channel(want, shift)) > 2) {
                    if (wrong[kind]++ == 0)
                        ADD_FAILURE() << "first mismatch at " << px << "," << y << ": got "
                                      << std::hex << got << ", want " << want;
                    break;
                }
        }
    EXPECT_GT(counts[0], 10000);
    EXPECT_GT(counts[1], 1000);
    EXPECT_GT(counts[2], 500000);
    EXPECT_EQ(wrong[0], 0) << "of " << counts[0] << " transparent pixels";
    EXPECT_EQ(wrong[1], 0) << "of " << counts[1] << " partly transparent pixels";
    EXPECT_EQ(wrong[2], 0) << "of " << counts[2] << " opaque pixels";

    // A repaint keeps the place and does not write the style again.
    skin.PaintLayered();
    EXPECT_EQ(window.GetWindowRect(), (Rect{200, 150, 1534, 875}));
    EXPECT_EQ(window.ExStyleWrites(), 1);

    // A click on a pixel of alpha 0 reaches the window beneath.
    ASSERT_EQ(PixelAt(art, 3, 3), 0u);
    below.hitTests = 0;
    x.Click(200 + 3, 150 + 3);
    EXPECT_TRUE(PumpUntil([&] { return below.hitTests > 0; }))
        << "the alpha-0 pixel kept the click";
}

TEST_F(LayeredSkin, WithoutAnImageNothingChanges) {
    platform::Window window;
    CLayeredSkin skin;
    CreatePlain(window, skin);
    ASSERT_FALSE(skin.m_png.Load(9999));
    skin.PaintLayered();
    EXPECT_EQ(window.ExStyleWrites(), 0);
    EXPECT_EQ(window.LayeredImage(), nullptr);
    EXPECT_EQ(window.GetWindowRect(), (Rect{100, 100, 400, 300}));

    CLayeredSkin noWindow;  // an image but no window: nothing to paint
    ASSERT_TRUE(noWindow.m_png.Load(155));
    noWindow.PaintLayered();
}

TEST_F(LayeredSkin, AWindowAlreadyLayeredKeepsItsStyleUnwritten) {
    platform::Window window;
    CLayeredSkin skin;
    CreatePlain(window, skin);
    window.SetExStyle(WS_EX_LAYERED | WS_EX_APPWINDOW);
    const int writes = window.ExStyleWrites();
    ASSERT_TRUE(skin.m_png.Load(160));
    skin.PaintLayered();
    EXPECT_EQ(window.ExStyleWrites(), writes);
    EXPECT_EQ(window.GetExStyle(), WS_EX_LAYERED | WS_EX_APPWINDOW);
    const std::unique_ptr<Image> image = window.LayeredImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->PixelWidth(), 54);
    EXPECT_EQ(image->PixelHeight(), 216);
}

// Each paint builds a 3.9 MB surface; none of them may stay behind.
TEST_F(LayeredSkin, RepeatedPaintsLeaveNothingBehind) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine; its leak check covers this";
#endif
    platform::Window window;
    CLayeredSkin skin;
    CreatePlain(window, skin);
    ASSERT_TRUE(skin.m_png.Load(155));
    for (int i = 0; i < 5; ++i) skin.PaintLayered();  // let the allocator settle
    Pump(100ms);
    const long before = ResidentKiB();
    for (int i = 0; i < 60; ++i) {
        skin.PaintLayered();
        Pump(5ms);
    }
    Pump(100ms);
    EXPECT_LT(ResidentKiB() - before, 40 * 1024) << "60 paints would leak 230 MB";
}

// Without a compositor nobody blends; the window must still look shaped. Runs itself again
// in a session of its own without a compositing manager.
TEST_F(LayeredSkin, WithoutACompositorTheWindowIsShaped) {
    RUN_IN_OWN_SESSION({{"VARNOSK_X_COMPOSITOR", "0"}});
    ASSERT_FALSE(x.CompositorRunning());
    platform::Window window;
    CLayeredSkin skin;
    ShowSkinOverBackground(window, skin);
    EXPECT_TRUE(x.IsShaped(XidOf(window)));
    const platform::SurfacePtr artPixels = platform::gtk::SurfaceOf(*skin.m_png.m_pImage);
    cairo_surface_t* art = artPixels.get();
    const std::uint32_t opaque = PixelAt(art, 875, 400) & 0xFFFFFF;
    EXPECT_TRUE(PumpUntil([&] { return x.PixelAt(200 + 875, 150 + 400) == opaque; }, 3s));
    EXPECT_EQ(x.PixelAt(200 + 3, 150 + 3), kBackground) << "a transparent corner shows the window";
}

}  // namespace
