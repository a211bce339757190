// The window faces over Win32 as a player meets them, under Wine and a real X server: the
// pointer of the X server (XTest) drags, the window manager minimises.
#include "platform/Window.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "support/win32/WineDesktop.h"

namespace {

using platform::Point;
using platform::Rect;
using platform::WindowKind;
using testsupport::Near;
using testsupport::PumpUntil;
using testsupport::ScreenPixel;
using testsupport::XdoTool;

// The top band is the caption, the rest the client area; what reached the handlers is
// written down.
class Recorder : public platform::Window {
public:
    int OnNcHitTest(Point screen) override {
        if (!DefaultHitTest(screen) || screen.y >= GetWindowRect().top + 60) return HTCLIENT;
        return HTCAPTION;
    }
    void OnMove(int x, int y) override { moves.push_back({x, y}); }
    void OnPaint(platform::Canvas& canvas) override {
        ++paints;
        canvas.Fill(RGB(0, 160, 0));
    }
    void OnClose() override {
        ++closes;
        Window::OnClose();
    }
    bool OnKeyDown(platform::Key key, unsigned) override {
        keys.push_back(key);
        return true;
    }
    void OnCommand(int id, int code) override { commands.push_back({id, code}); }
    void OnDestroy() override { ++destroys; }

    std::vector<Point> moves;
    std::vector<platform::Key> keys;
    std::vector<Point> commands;
    int paints = 0, closes = 0, destroys = 0;
};

HWND Hwnd(const platform::Window& w) {
    return reinterpret_cast<HWND>(w.GetSafeHwnd());
}

TEST(Win32Window, CaptionDragMovesTheWindowAndTheMovesReachOnMove) {
    Recorder w;
    ASSERT_TRUE(w.CreateEx(WindowKind::AppWindow, nullptr, Rect{600, 200, 760, 320}));
    w.ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return w.FirstFrameShown() && w.paints > 0; }));
    EXPECT_TRUE(PumpUntil([] { return ScreenPixel(680, 260) == RGB(0, 160, 0); }))
        << std::hex << ScreenPixel(680, 260);

    // A press in the client area moves nothing; one in the caption band starts the
    // system's move.
    ASSERT_TRUE(XdoTool(L"mousemove 680 290 mousedown 1 sleep 0.2 mouseup 1"));
    PumpUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(w.GetWindowRect(), (Rect{600, 200, 760, 320}));
    // The window manager takes the drag over a moment after the press; a pointer that
    // stays put sends no motion, so it steps off and back meanwhile.
    w.moves.clear();
    std::wstring drag = L"mousemove 680 210 mousedown 1 sleep 0.2 mousemove 690 220 sleep 0.2";
    for (int i = 0; i < 5; ++i) drag += L" mousemove 779 310 sleep 0.1 mousemove 780 310 sleep 0.1";
    ASSERT_TRUE(XdoTool(drag + L" mouseup 1"));
    EXPECT_TRUE(PumpUntil([&] { return w.GetWindowRect().left == 700; }));
    EXPECT_EQ(w.GetWindowRect(), (Rect{700, 300, 860, 420}));
    ASSERT_FALSE(w.moves.empty());
    EXPECT_EQ(w.moves.back(), (Point{700, 300}));

    w.moves.clear();
    // Our own moves reach it too, once each.
    w.MoveWindow(650, 250, 160, 120);
    RECT native{};
    GetWindowRect(Hwnd(w), &native);
    EXPECT_EQ(native.left, 650);
    EXPECT_EQ(native.top, 250);
    EXPECT_EQ(w.moves, (std::vector<Point>{{650, 250}}));
}

TEST(Win32Window, KeysCommandsCloseAndTheSessionsEndReachTheHandlers) {
    Recorder w;
    ASSERT_TRUE(w.CreateEx(WindowKind::AppWindow, nullptr, Rect{100, 600, 200, 700}));
    w.ShowWindow(SW_SHOW);
    // Posted as the system queues them for the focused window: other cases run at the
    // same time on this display and may hold the keyboard.
    for (int key : {VK_ESCAPE, VK_RETURN, int('A')}) PostMessageW(Hwnd(w), WM_KEYDOWN, key, 1);
    // The title and icons are the window's, for the task bar.
    w.SetWindowText(u"Varnosk");
    wchar_t title[16] = {};
    GetWindowTextW(Hwnd(w), title, 16);
    EXPECT_EQ(std::wstring(title), L"Varnosk");
    platform::Image icon(48, 48);
    ASSERT_TRUE(icon.HasPixels());
    std::fill_n(icon.Pixels(), 48 * 48, 0x80400000u);
    w.SetIcon(icon, true);
    w.SetIcon(icon, false);
    EXPECT_NE(SendMessageW(Hwnd(w), WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(SendMessageW(Hwnd(w), WM_GETICON, ICON_SMALL, 0), 0);
    ASSERT_TRUE(PumpUntil([&] { return w.keys.size() == 3; }));
    EXPECT_EQ(w.keys,
              (std::vector{platform::Key::Escape, platform::Key::Return, platform::Key::Other}));

    SendMessageW(Hwnd(w), WM_COMMAND, MAKEWPARAM(1002, BN_CLICKED), 0);
    EXPECT_EQ(w.commands, (std::vector<Point>{{1002, BN_CLICKED}}));

    // The session's end is a close too; one that is called off is none.
    EXPECT_EQ(SendMessageW(Hwnd(w), WM_QUERYENDSESSION, 0, 0), TRUE);
    SendMessageW(Hwnd(w), WM_ENDSESSION, FALSE, 0);
    EXPECT_EQ(w.closes, 0);
    // The window manager's close: the default OnClose destroys the window.
    PostMessageW(Hwnd(w), WM_CLOSE, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return !w.IsWindow(); }));
    EXPECT_EQ(w.closes, 1);
    EXPECT_EQ(w.destroys, 1);

    Recorder ending;
    ASSERT_TRUE(ending.CreateEx(WindowKind::AppWindow, nullptr, Rect{100, 600, 200, 700}));
    SendMessageW(Hwnd(ending), WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ(ending.closes, 1);
    EXPECT_FALSE(ending.IsWindow());
}

// What a skinned window's paint draws: a premultiplied picture over the background and
// the progress bar's round-ended gradient.
class Painter : public platform::Window {
public:
    Painter() : picture(10, 10) {
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) picture.Row(y)[x] = 0x80000080u;  // blue, half
    }
    void OnPaint(platform::Canvas& canvas) override {
        canvas.Fill(RGB(255, 255, 255));
        canvas.DrawImage(picture, 0, 0);
        const platform::GradientStop stops[] = {{0, RGB(255, 0, 0)}, {1, RGB(0, 0, 255)}};
        canvas.Save();
        canvas.Scale(2, 2);  // the bar in design units at twice the size
        canvas.FillRoundBar(20, 0, 30, 10, stops);
        canvas.Restore();
        painted = true;
    }
    platform::Image picture;
    bool painted = false;
};

TEST(Win32Window, PaintDrawsPicturesAndGradientBarsOverTheBackground) {
    Painter w;
    ASSERT_TRUE(w.CreateEx(WindowKind::AppWindow, nullptr, Rect{1000, 300, 1120, 340}));
    w.ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] {
        return w.painted && Near(ScreenPixel(1005, 305), RGB(127, 127, 255));
    })) << std::hex
        << ScreenPixel(1005, 305);
    EXPECT_TRUE(Near(ScreenPixel(1015, 305), RGB(255, 255, 255)));
    // Red at the bar's top, blue at its bottom, the corners outside its round ends clear.
    EXPECT_GT(GetRValue(ScreenPixel(1070, 301)), 230) << std::hex << ScreenPixel(1070, 301);
    EXPECT_GT(GetBValue(ScreenPixel(1070, 318)), 230) << std::hex << ScreenPixel(1070, 318);
    EXPECT_TRUE(Near(ScreenPixel(1041, 301), RGB(255, 255, 255)))
        << std::hex << ScreenPixel(1041, 301);
    EXPECT_TRUE(Near(ScreenPixel(1105, 310), RGB(255, 255, 255)))
        << std::hex << ScreenPixel(1105, 310);
}

TEST(Win32Window, OwnedPopupGoesWithItsOwnersMinimiseAndRestore) {
    Recorder owner, popup;
    ASSERT_TRUE(owner.CreateEx(WindowKind::AppWindow, nullptr, Rect{300, 500, 500, 650}));
    ASSERT_TRUE(popup.CreateEx(WindowKind::OwnedPopup, &owner, Rect{320, 520, 420, 600}));
    EXPECT_EQ(GetWindow(Hwnd(popup), GW_OWNER), Hwnd(owner));
    EXPECT_EQ(GetWindowLongPtrW(Hwnd(popup), GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
    owner.ShowWindow(SW_SHOW);
    popup.ShowWindow(SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return owner.FirstFrameShown() && popup.FirstFrameShown(); }));

    owner.ShowWindow(SW_MINIMIZE);
    EXPECT_TRUE(PumpUntil([&] { return owner.IsIconic() && !popup.IsWindowVisible(); }));
    // Its place is not lost on the way.
    EXPECT_EQ(owner.GetWindowRect(), (Rect{300, 500, 500, 650}));

    owner.ShowWindow(SW_RESTORE);
    EXPECT_TRUE(PumpUntil([&] { return !owner.IsIconic() && popup.IsWindowVisible(); }));
    EXPECT_EQ(popup.GetWindowRect(), (Rect{320, 520, 420, 600}));

    // Destroyed with its owner.
    owner.DestroyWindow();
    EXPECT_FALSE(popup.IsWindow());
}

TEST(Win32Window, LayeredSurfaceIsTheWholeAppearance) {
    platform::Image skin(60, 40);
    ASSERT_TRUE(skin.HasPixels());
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) skin.Row(y)[x] = x < 30 ? 0xFF0000FFu : 0u;
    Recorder w;
    ASSERT_TRUE(w.CreateEx(WindowKind::AppWindow, nullptr, Rect{1000, 600, 1010, 610}));
    w.SetExStyle(WS_EX_LAYERED);
    ASSERT_TRUE(platform::UpdateLayeredWindow(&w, &skin, Point{1000, 600}, platform::Size{60, 40}));
    EXPECT_EQ(w.GetWindowRect(), (Rect{1000, 600, 1060, 640}));
    w.ShowWindow(SW_SHOW);
    EXPECT_TRUE(PumpUntil([] { return ScreenPixel(1010, 620) == RGB(0, 0, 255); }))
        << std::hex << ScreenPixel(1010, 620);
    EXPECT_EQ(w.paints, 0);
    const std::unique_ptr<platform::Image> back = w.LayeredImage();
    ASSERT_TRUE(back && back->HasPixels());
    EXPECT_EQ(back->PixelAt(10, 10), 0xFF0000FFu);
    EXPECT_EQ(back->PixelAt(50, 10), 0u);
}

}  // namespace
