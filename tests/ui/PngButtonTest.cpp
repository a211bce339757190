// The image button in a real window under real pointer input: frames read back from the
// screen, the cursor, clicks and double clicks.

#include <gtest/gtest.h>

#include <optional>

#include "platform/Dialog.h"
#include "platform/gtk/Native.h"
#include "ui/GdiPlusPng.h"
#include "ui/PngButton.h"
// Last: the X headers' macros (Status, None) would break the others.
#include "support/ScreenFrame.h"
#include "support/XSession.h"

using namespace platform;
using namespace testsupport;

namespace {

constexpr COLORREF kHostColour = RGB(30, 90, 60);
constexpr std::uint32_t kHostPixel = 0x1E5A3Cu;
constexpr Point kHostAt{300, 300};

// A window with one image button (control 1008 of template 172) that counts its clicks.
class ButtonHost : public Dialog {
public:
    ButtonHost(unsigned image, std::optional<Rect> resize)
        : Dialog(172), m_image(image), m_resize(resize) {}
    std::optional<COLORREF> OnCtlColor(ChildWindow*) override { return kHostColour; }
    void OnCommand(int id, int code) override {
        if (id == 1008 && code == BN_CLICKED) ++clicks;
    }
    CPngButton button;
    int clicks = 0;

protected:
    void DoDataExchange() override { DDX_Control(1008, button); }
    bool OnInitDialog() override {
        Dialog::OnInitDialog();
        if (m_image != 0) button.SetPngImage(m_image);
        if (m_resize) button.MoveWindow(*m_resize);
        MoveWindow(kHostAt.x, kHostAt.y, 400, 200);
        return true;
    }

private:
    unsigned m_image;
    std::optional<Rect> m_resize;
};

bool IsHandCursor(const std::string& name) {
    return name == "pointer" || name == "hand2" || name == "hand1" || name == "hand";
}

class PngButtonUi : public testing::Test {
protected:
    void SetUp() override {
        EnsureGtk();
        x.PumpWhileWaiting(true);
        x.MoveTo(5, 5);
        strip = LoadPngImage(175);
        ASSERT_NE(strip, nullptr);
    }
    void Open(ButtonHost& host) {
        ASSERT_TRUE(host.Create(nullptr));
        ASSERT_TRUE(PumpUntil([&] {
            GdkWindow* g =
                gtk_widget_get_window(GTK_WIDGET(platform::gtk::ToGtk(host.GetSafeHwnd())));
            // Active: a window manager takes the presses on an inactive window for itself.
            return g != nullptr && gdk_window_is_viewable(g) &&
                   gtk_window_is_active(platform::gtk::ToGtk(host.GetSafeHwnd())) &&
                   host.GetWindowRect().left == kHostAt.x;
        }));
        const Rect r = host.button.GetWindowRect();
        at = Point{r.left, r.top};
        ASSERT_TRUE(PumpUntil([&] { return x.PixelAt(at.x - 3, at.y) == kHostPixel; }));
    }
    int ShownFrame() { return testsupport::ShownFrame(x, at.x, at.y, *strip); }
    // The compositor shows changes in its own time.
    int FrameSoon(int expected) {
        PumpUntil([&] { return ShownFrame() == expected; }, 3s);
        return ShownFrame();
    }
    // Waits for that many clicks, then a little longer for any that should not come.
    int ClicksSoon(const ButtonHost& host, int expected) {
        PumpUntil([&] { return host.clicks >= expected; }, 3s);
        Pump(150ms);
        return host.clicks;
    }
    void MoveTo(int px, int py) {
        x.MoveTo(px, py);
        x.Wait(60ms);
    }

    XSession x;
    std::unique_ptr<Image> strip;
    Point at;
};

TEST_F(PngButtonUi, HoverPressReleaseAndLeaveShowTheirFrames) {
    ButtonHost host(175, std::nullopt);
    Open(host);
    EXPECT_EQ(host.button.GetClientRectInParent().Width(), 74);
    EXPECT_EQ(host.button.GetClientRectInParent().Height(), 26);
    EXPECT_EQ(FrameSoon(0), 0);

    MoveTo(at.x + 20, at.y + 12);
    EXPECT_EQ(FrameSoon(1), 1) << "hover";
    EXPECT_TRUE(IsHandCursor(x.CursorName())) << x.CursorName();

    x.Press();
    x.Wait(60ms);
    EXPECT_EQ(FrameSoon(2), 2) << "pressed over the button";
    MoveTo(at.x + 20, at.y + 60);
    EXPECT_EQ(FrameSoon(0), 0) << "pressed, pointer outside";
    MoveTo(at.x + 30, at.y + 12);
    EXPECT_EQ(FrameSoon(2), 2) << "pressed, pointer back";
    x.Release();
    EXPECT_EQ(ClicksSoon(host, 1), 1);
    EXPECT_EQ(FrameSoon(1), 1) << "released over the button";

    MoveTo(at.x + 20, at.y + 60);
    EXPECT_EQ(FrameSoon(0), 0) << "left";

    // Pressed over the button, released away from it: no click.
    MoveTo(at.x + 20, at.y + 12);
    x.Press();
    x.Wait(60ms);
    MoveTo(at.x + 20, at.y + 60);
    x.Release();
    x.Wait(300ms);
    EXPECT_EQ(host.clicks, 1);
    EXPECT_EQ(FrameSoon(0), 0);
}

TEST_F(PngButtonUi, DoubleClickGivesTwoClicks) {
    ButtonHost host(175, std::nullopt);
    Open(host);
    MoveTo(at.x + 20, at.y + 12);
    // At a player's pace, well inside the double-click time: under load, two clicks
    // played in one burst were seen to lose the second before it reached GTK.
    x.Press();
    x.Release();
    x.Wait(80ms);
    x.Press();
    x.Release();
    EXPECT_EQ(ClicksSoon(host, 2), 2);
    EXPECT_EQ(FrameSoon(1), 1);
}

// An owner may enlarge the button: it still draws one frame at its top-left corner, and
// the whole window takes clicks and shows the hand. Without an image it draws nothing.
TEST_F(PngButtonUi, PartsWithoutAFrameStillTakeClicksAndShowTheHand) {
    const struct {
        const char* name;
        unsigned image;
        std::optional<Rect> resize;
        int probeX;  // inside the button, where no frame lies
    } cases[] = {
        {"enlarged", 175, Rect{40, 72, 296, 98}, 150},
        {"no image", 0, std::nullopt, 10},
    };
    for (const auto& c : cases) {
        ButtonHost host(c.image, c.resize);
        Open(host);
        if (c.image != 0) {
            EXPECT_EQ(FrameSoon(0), 0) << c.name;
        }
        const Point probe{at.x + c.probeX, at.y + 10};
        PumpUntil([&] { return x.PixelAt(probe.x, probe.y) == kHostPixel; }, 3s);
        EXPECT_EQ(x.PixelAt(probe.x, probe.y), kHostPixel) << c.name;
        MoveTo(probe.x, probe.y);
        EXPECT_TRUE(IsHandCursor(x.CursorName())) << c.name << ": " << x.CursorName();
        x.Press();
        x.Release();
        EXPECT_EQ(ClicksSoon(host, 1), 1) << c.name;
        EXPECT_EQ(x.PixelAt(probe.x, probe.y), kHostPixel) << c.name;
        MoveTo(5, 5);
    }
}

}  // namespace
