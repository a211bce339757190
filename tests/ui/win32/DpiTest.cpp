// Windows that come to a monitor of another DPI, under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/Button.h"
#include "platform/Window.h"

namespace {

using platform::Point;
using platform::Rect;
using platform::WindowKind;

// A button with nothing overridden, giving the pop-up a child whose native rectangle can be
// measured.
class Control : public platform::Button {
public:
    void Place(platform::Window* parent, const Rect& rect) {
        Attach(parent, 1, CreateControlWidget(platform::DialogItem{}), rect, true);
    }
};

// Asks Windows itself, so the result is in real screen pixels whatever scale the platform window
// applies to its own coordinates.
Rect NativeRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return {r.left, r.top, r.right, r.bottom};
}

TEST(Win32Dpi, AWindowComingToAMonitorOfAnotherDpiTakesItsScaleWithItsPopup) {
    platform::Image skin(60, 40);
    ASSERT_TRUE(skin.HasPixels());
    // One opaque colour throughout, so enlarging the skin cannot blend it and a pixel of the
    // scaled copy can be compared exactly.
    std::fill_n(skin.Pixels(), 60 * 40, 0xFF0000FFu);
    platform::Window leader, popup;
    ASSERT_TRUE(leader.CreateEx(WindowKind::AppWindow, nullptr, Rect{700, 100, 760, 140}));
    leader.SetExStyle(WS_EX_LAYERED);
    ASSERT_TRUE(platform::UpdateLayeredWindow(&leader, &skin, Point{700, 100}, {60, 40}));
    ASSERT_TRUE(popup.CreateEx(WindowKind::OwnedPopup, &leader, Rect{700, 100, 730, 120}));
    Control control;
    control.Place(&popup, Rect{10, 5, 20, 15});
    leader.ShowWindow(SW_SHOW);
    popup.ShowWindow(SW_SHOW);
    HWND leaderHwnd = reinterpret_cast<HWND>(leader.GetSafeHwnd());
    HWND popupHwnd = reinterpret_cast<HWND>(popup.GetSafeHwnd());

    // To a monitor at 200%: where the system suggests, twice the size, the skin made anew
    // from the pixels given; the pop-up and its control follow.
    RECT suggested{800, 200, 920, 280};
    // 192 dots per inch over the standard 96 gives the scale 2. SendMessageW returns only once the
    // window has handled the message, so the local rectangle outlives its use and the checks need
    // no pumping.
    SendMessageW(leaderHwnd, WM_DPICHANGED, MAKEWPARAM(192, 192),
                 reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(leader.Scale(), 2);
    EXPECT_EQ(NativeRect(leaderHwnd), (Rect{800, 200, 920, 280}));
    const std::unique_ptr<platform::Image> shown = leader.LayeredImage();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->PixelWidth(), 120);
    // The last pixel of 120 x 80: the enlarged skin has to be filled right to its far corner.
    EXPECT_EQ(shown->PixelAt(119, 79), 0xFF0000FFu);
    EXPECT_EQ(popup.Scale(), 2);
    // The pop-up keeps its top-left corner and only its size doubles, from 30 x 20 to 60 x 40.
    EXPECT_EQ(NativeRect(popupHwnd), (Rect{700, 100, 760, 140}));
    // The control's place in its parent doubles as well: 700 + 2 * 10 = 720 and 100 + 2 * 5 = 110,
    // with its size going from 10 x 10 to 20 x 20.
    EXPECT_EQ(NativeRect(reinterpret_cast<HWND>(control.GetSafeHwnd())),
              (Rect{720, 110, 740, 130}));

    // The pop-up's own notice as it crosses too changes nothing more.
    RECT popupSuggested{900, 300, 960, 340};
    // The suggested place differs from the present one on purpose: a pop-up that took it would
    // fail the rectangle check below.
    SendMessageW(popupHwnd, WM_DPICHANGED, MAKEWPARAM(192, 192),
                 reinterpret_cast<LPARAM>(&popupSuggested));
    EXPECT_EQ(popup.Scale(), 2);
    EXPECT_EQ(NativeRect(popupHwnd), (Rect{700, 100, 760, 140}));

    // And back at 100%.
    RECT back{700, 100, 760, 140};
    // Only the leader is told; the pop-up has to return to 30 x 20 through it.
    SendMessageW(leaderHwnd, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&back));
    EXPECT_EQ(leader.Scale(), 1);
    EXPECT_EQ(NativeRect(leaderHwnd), (Rect{700, 100, 760, 140}));
    EXPECT_EQ(NativeRect(popupHwnd), (Rect{700, 100, 730, 120}));
}

TEST(Win32Dpi, ASkinTooLargeForTheNewMonitorAtItsScaleIsShownSmallerOnItsWorkArea) {
    MONITORINFO monitor{sizeof monitor};
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor));
    const RECT area = monitor.rcWork;
    // At 200% it would be 1.2 times the work area's width.
    const platform::Size design{(area.right - area.left) * 6 / 10, 100};
    platform::Image skin(design.cx, design.cy);
    ASSERT_TRUE(skin.HasPixels());
    std::fill_n(skin.Pixels(), design.cx * design.cy, 0xFF00FF00u);
    platform::Window w;
    ASSERT_TRUE(w.CreateEx(WindowKind::AppWindow, nullptr, Rect{0, 0, 10, 10}));
    w.SetExStyle(WS_EX_LAYERED);
    ASSERT_TRUE(platform::UpdateLayeredWindow(&w, &skin, Point{area.left, area.top}, design));

    // Suggested partly off the monitor's right edge.
    RECT suggested{area.right - 100, area.top + 50, area.right - 100 + 2 * design.cx,
                   area.top + 50 + 2 * design.cy};
    SendMessageW(reinterpret_cast<HWND>(w.GetSafeHwnd()), WM_DPICHANGED, MAKEWPARAM(192, 192),
                 reinterpret_cast<LPARAM>(&suggested));
    // For a work area 1024 wide the design is 614 after integer division, 200% would need 1228,
    // and the scale becomes 1024 / 614, about 1.668. Dividing by the truncated width matters: 10 /
    // 6 would miss the exact comparison.
    const double fit = static_cast<double>(area.right - area.left) / design.cx;
    EXPECT_DOUBLE_EQ(w.Scale(), fit);
    const Rect r = NativeRect(reinterpret_cast<HWND>(w.GetSafeHwnd()));
    EXPECT_EQ(r.Width(), area.right - area.left);
    // The window now fills the work area's width, so it can only start at the left edge; the
    // suggested top is kept.
    EXPECT_EQ(r.left, area.left);
    EXPECT_EQ(r.top, area.top + 50);
}

}  // namespace
