// The controls over Win32 as a player meets them, under Wine and a real X server: the
// image button's frames under the X server's pointer and the keyboard, static text over
// its window, and a dragged window carrying its pop-up along.
#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/StaticText.h"
#include "platform/Window.h"
#include "platform/win32/DibSection.h"
#include "support/win32/WineDesktop.h"

namespace {

using platform::Point;
using platform::Rect;
using platform::WindowKind;
using testsupport::Near;
using testsupport::PumpUntil;
using testsupport::ScreenPixel;
using testsupport::XdoTool;

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Records what reaches it; white everywhere, a caption band at the top.
class Panel : public platform::Window {
public:
    std::optional<COLORREF> OnCtlColor(platform::ChildWindow*) override { return kWhite; }
    int OnNcHitTest(Point screen) override {
        hits.push_back(screen);
        if (!DefaultHitTest(screen)) return HTNOWHERE;
        return screen.y < GetWindowRect().top + 15 ? HTCAPTION : HTCLIENT;
    }
    void OnCommand(int id, int code) override { commands.push_back({id, code}); }
    bool OnKeyDown(platform::Key key, unsigned) override {
        keys.push_back(key);
        return key != platform::Key::Other;
    }
    std::vector<Point> hits;
    std::vector<Point> commands;
    std::vector<platform::Key> keys;
};

// A strip of four 40 x 20 frames, each a colour at half opacity: normal, hover, pressed,
// and one for the keyboard's focus. Over white they read as the colour's light tint.
constexpr COLORREF kFrameColours[4] = {RGB(0, 0, 255), RGB(0, 255, 0), RGB(255, 0, 0),
                                       RGB(255, 0, 255)};

COLORREF OverWhite(COLORREF c) {
    auto half = [](int v) { return static_cast<BYTE>(v * 128 / 255 + 127); };
    return RGB(half(GetRValue(c)), half(GetGValue(c)), half(GetBValue(c)));
}

std::unique_ptr<platform::Image> Strip() {
    auto strip = std::make_unique<platform::Image>(40, 80);
    for (int y = 0; y < 80; ++y) {
        const COLORREF c = kFrameColours[y / 20];
        const std::uint32_t half = 0x80000000u | (GetRValue(c) * 128 / 255) << 16 |
                                   (GetGValue(c) * 128 / 255) << 8 | GetBValue(c) * 128 / 255;
        for (int x = 0; x < 40; ++x) strip->Row(y)[x] = half;
    }
    return strip;
}

// The image button as the skins use it: a frame of the strip at its top-left corner.
class StripButton : public platform::Button {
public:
    StripButton() : m_strip(Strip()), m_graphics(platform::Graphics::FromImage(*m_strip)) {}
    void Place(platform::Window* parent, int id, const Rect& rect, DWORD style) {
        ModifyStyle(0, BS_OWNERDRAW | style);
        Attach(parent, id, CreateControlWidget(platform::DialogItem{}), rect, true);
        SetCursor("pointer");
    }
    HWND Hwnd() const { return reinterpret_cast<HWND>(GetSafeHwnd()); }
    void DrawItem(const platform::DRAWITEMSTRUCT& item) override {
        const int frame = (item.itemState & ODS_SELECTED) != 0 ? 2
                          : m_hover                            ? 1
                          : (item.itemState & ODS_FOCUS) != 0  ? 3
                                                               : 0;
        m_graphics->DrawImageRectRect(*item.hDC, Rect{0, 0, 40, 20},
                                      Rect{0, frame * 20, 40, frame * 20 + 20});
    }

protected:
    void OnMouseMove(Point point) override {
        if (m_tracking == 0) m_tracking = TrackMouseEvent(TME_HOVER | TME_LEAVE, 1);
        Button::OnMouseMove(point);
    }
    void OnMouseHover() override {
        m_hover = true;
        Invalidate();
    }
    void OnMouseLeave() override {
        m_tracking = 0;
        m_hover = false;
        Invalidate();
    }

private:
    std::unique_ptr<platform::Image> m_strip;
    std::unique_ptr<platform::Graphics> m_graphics;
    int m_tracking = 0;
    bool m_hover = false;
};

bool ShowsFrame(Point at, int frame) {
    return PumpUntil(
        [&] { return Near(ScreenPixel(at.x, at.y), OverWhite(kFrameColours[frame])); });
}

std::wstring At(Point p) {
    return std::to_wstring(p.x) + L" " + std::to_wstring(p.y);
}

TEST(Win32Button, ThePointerHoversPressesAndClicksThroughTheFrames) {
    // Away from the dialogs that other cases show at the screen's origin meanwhile.
    Panel panel;
    ASSERT_TRUE(panel.CreateEx(WindowKind::AppWindow, nullptr, Rect{700, 100, 900, 250}));
    StripButton button;
    // Larger than its frame: the rest shows the window through, and still takes clicks.
    button.Place(&panel, 1001, Rect{20, 20, 80, 60}, 0);
    ASSERT_TRUE(button.IsWindow());
    const Point frame{730, 130}, beyond{770, 150}, away{650, 90};
    ASSERT_TRUE(XdoTool(L"mousemove " + At(away)));
    panel.ShowWindow(SW_SHOW);

    EXPECT_TRUE(ShowsFrame(frame, 0)) << std::hex << ScreenPixel(frame.x, frame.y);
    EXPECT_TRUE(Near(ScreenPixel(beyond.x, beyond.y), kWhite));
    ASSERT_TRUE(XdoTool(L"mousemove " + At(frame)));
    EXPECT_TRUE(ShowsFrame(frame, 1)) << std::hex << ScreenPixel(frame.x, frame.y);
    ASSERT_TRUE(XdoTool(L"mousedown 1"));
    EXPECT_TRUE(ShowsFrame(frame, 2)) << std::hex << ScreenPixel(frame.x, frame.y);
    EXPECT_TRUE(panel.commands.empty());
    ASSERT_TRUE(XdoTool(L"mouseup 1"));
    EXPECT_TRUE(ShowsFrame(frame, 1)) << std::hex << ScreenPixel(frame.x, frame.y);
    EXPECT_EQ(panel.commands, (std::vector<Point>{{1001, BN_CLICKED}}));

    // Pressed, then away: the press lets go and the release out there is no click.
    ASSERT_TRUE(XdoTool(L"mousedown 1 mousemove " + At(away)));
    EXPECT_TRUE(ShowsFrame(frame, 0)) << std::hex << ScreenPixel(frame.x, frame.y);
    ASSERT_TRUE(XdoTool(L"mouseup 1"));
    testsupport::Pump(std::chrono::milliseconds(200));
    EXPECT_EQ(panel.commands.size(), 1u);

    // A double click on the part without a frame is two clicks, under the hand cursor.
    ASSERT_TRUE(XdoTool(L"mousemove " + At(beyond) + L" click --repeat 2 --delay 60 1"));
    EXPECT_TRUE(PumpUntil([&] { return panel.commands.size() == 3; }));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
    ASSERT_TRUE(XdoTool(L"mousemove " + At(away)));
    EXPECT_TRUE(ShowsFrame(frame, 0)) << std::hex << ScreenPixel(frame.x, frame.y);
}

TEST(Win32Button, TabGivesTheFocusThatShowsAndEnterOrSpaceClicks) {
    Panel panel;
    ASSERT_TRUE(panel.CreateEx(WindowKind::AppWindow, nullptr, Rect{700, 300, 900, 400}));
    StripButton first, untabbed, second;
    first.Place(&panel, 1, Rect{10, 20, 50, 40}, WS_TABSTOP);
    untabbed.Place(&panel, 2, Rect{60, 20, 100, 40}, 0);
    second.Place(&panel, 3, Rect{110, 20, 150, 40}, WS_TABSTOP);
    panel.ShowWindow(SW_SHOW);
    panel.SetActiveWindow();
    const Point firstFrame{715, 325}, secondFrame{815, 325};
    ASSERT_TRUE(ShowsFrame(firstFrame, 0));

    // Posted as the system queues keys for the focused window: other cases on this
    // display may hold the X keyboard.
    HWND window = reinterpret_cast<HWND>(panel.GetSafeHwnd());
    PostMessageW(window, WM_KEYDOWN, VK_TAB, 1);
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == first.Hwnd(); }));
    EXPECT_TRUE(ShowsFrame(firstFrame, 3)) << std::hex << ScreenPixel(firstFrame.x, firstFrame.y);
    // The next tab stop, past the control that is none.
    PostMessageW(first.Hwnd(), WM_KEYDOWN, VK_TAB, 1);
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == second.Hwnd(); }));
    EXPECT_TRUE(ShowsFrame(secondFrame, 3));
    EXPECT_TRUE(ShowsFrame(firstFrame, 0));

    panel.keys.clear();
    for (int key : {VK_RETURN, VK_SPACE, int('A'), VK_ESCAPE})
        PostMessageW(second.Hwnd(), WM_KEYDOWN, key, 1);
    // Keys the button leaves reach its window: Escape ends a dialog.
    ASSERT_TRUE(PumpUntil([&] { return panel.keys.size() == 2; }));
    EXPECT_EQ(panel.commands, (std::vector<Point>{{3, BN_CLICKED}, {3, BN_CLICKED}}));
    EXPECT_EQ(panel.keys, (std::vector{platform::Key::Other, platform::Key::Escape}));
}

// What assistive technologies find of a control's window: its object's answers about
// itself.
class Accessible {
public:
    explicit Accessible(HWND hwnd) {
        AccessibleObjectFromWindow(hwnd, OBJID_CLIENT, __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&m_object));
        m_self.vt = VT_I4;
        m_self.lVal = CHILDID_SELF;
    }
    ~Accessible() {
        if (m_object != nullptr) m_object->Release();
    }
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;

    LONG Role() const { return Number(&IAccessible::get_accRole); }
    LONG State() const { return Number(&IAccessible::get_accState); }
    std::wstring Name() const { return Text(&IAccessible::get_accName); }
    std::wstring Action() const { return Text(&IAccessible::get_accDefaultAction); }
    bool Press() const {
        return m_object != nullptr && SUCCEEDED(m_object->accDoDefaultAction(m_self));
    }

private:
    LONG Number(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*)) const {
        VARIANT value{};
        return m_object != nullptr && SUCCEEDED((m_object->*get)(m_self, &value)) &&
                       value.vt == VT_I4
                   ? value.lVal
                   : -1;
    }
    std::wstring Text(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) const {
        BSTR text = nullptr;
        if (m_object == nullptr || FAILED((m_object->*get)(m_self, &text)) || text == nullptr)
            return {};
        std::wstring copy(text);
        SysFreeString(text);
        return copy;
    }

    IAccessible* m_object = nullptr;
    VARIANT m_self{};
};

TEST(Win32Button, AssistiveTechnologiesSeeAPushButtonByItsNameAndPressIt) {
    Panel panel;
    ASSERT_TRUE(panel.CreateEx(WindowKind::AppWindow, nullptr, Rect{950, 100, 1050, 150}));
    StripButton button;
    button.Place(&panel, 4, Rect{0, 0, 40, 20}, WS_TABSTOP);
    button.SetAccessibleName(u"关闭");
    panel.ShowWindow(SW_SHOW);

    const Accessible seen(button.Hwnd());
    EXPECT_EQ(seen.Role(), ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(seen.Name(), L"关闭");
    EXPECT_EQ(seen.Action(), L"Press");
    EXPECT_NE(seen.State() & STATE_SYSTEM_FOCUSABLE, 0);
    EXPECT_EQ(seen.State() & STATE_SYSTEM_PRESSED, 0);
    EXPECT_TRUE(seen.Press());
    EXPECT_TRUE(PumpUntil([&] { return panel.commands.size() == 1; }));
    EXPECT_EQ(panel.commands, (std::vector<Point>{{4, BN_CLICKED}}));
}

// Where the ink of a line of text lies across a control: the dark pixels' columns, from
// one copy of the screen's rectangle.
std::vector<int> InkColumns(const Rect& screen) {
    const int width = screen.Width(), height = screen.Height();
    const platform::win32::DibSection copy(width, height);
    const platform::win32::MemoryDc dc(copy.Get());
    HDC desktop = GetDC(nullptr);
    BitBlt(dc.Get(), 0, 0, width, height, desktop, screen.left, screen.top, SRCCOPY);
    ReleaseDC(nullptr, desktop);
    GdiFlush();
    std::vector<int> columns;
    const std::uint32_t* pixels = copy.Pixels();
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (((pixels[y * width + x] >> 16) & 0xFF) < 100) {  // red, of 0x00RRGGBB
                columns.push_back(x);
                break;
            }
    return columns;
}

class TextPanel : public Panel {
public:
    std::optional<COLORREF> OnCtlColorStatic(platform::ChildWindow*,
                                             platform::CtlColorDC* dc) override {
        dc->textColor = RGB(0, 0, 0);
        return RGB(255, 255, 200);
    }
};

class Label : public platform::StaticText {
public:
    void Place(platform::Window* parent, const Rect& rect, DWORD style, std::u16string text) {
        ModifyStyle(0, style);
        platform::DialogItem item;
        item.text = std::move(text);
        Attach(parent, 0, CreateControlWidget(item), rect, true);
    }
};

TEST(Win32StaticText, TextIsAlignedOnItsColourAndClicksReachTheWindowBeneath) {
    TextPanel panel;
    ASSERT_TRUE(panel.CreateEx(WindowKind::AppWindow, nullptr, Rect{700, 450, 1000, 530}));
    platform::Font font;
    ASSERT_TRUE(font.CreatePointFont(120, u"Tahoma"));
    Label left, right;
    left.Place(&panel, Rect{0, 10, 300, 35}, SS_LEFT, u"Varnosk");
    right.Place(&panel, Rect{0, 45, 300, 70}, SS_RIGHT, u"Varnosk");
    left.SetFont(&font);
    right.SetFont(&font);
    panel.ShowWindow(SW_SHOW);
    // Each control paints on its own.
    std::vector<int> leftInk, rightInk;
    ASSERT_TRUE(PumpUntil([&] {
        leftInk = InkColumns(Rect{700, 460, 1000, 485});
        rightInk = InkColumns(Rect{700, 495, 1000, 520});
        return !leftInk.empty() && !rightInk.empty() &&
               Near(ScreenPixel(850, 462), RGB(255, 255, 200)) &&
               Near(ScreenPixel(850, 497), RGB(255, 255, 200));
    }));
    ASSERT_FALSE(leftInk.empty());
    ASSERT_FALSE(rightInk.empty());
    EXPECT_LT(leftInk.back(), 100);
    EXPECT_GT(rightInk.front(), 200);
    // The text's width is the font's: the same at either side.
    EXPECT_EQ(leftInk.back() - leftInk.front(), rightInk.back() - rightInk.front());
    // Between the controls: the window's own white.
    EXPECT_TRUE(Near(ScreenPixel(850, 490), kWhite));

    panel.hits.clear();
    ASSERT_TRUE(XdoTool(L"mousemove 850 470 click 1"));
    EXPECT_TRUE(PumpUntil([&] {
        return std::find(panel.hits.begin(), panel.hits.end(), Point{850, 470}) != panel.hits.end();
    }));
}

// Text straight over the window, as the skins' titles are drawn.
class BareTextPanel : public Panel {
public:
    std::optional<COLORREF> OnCtlColorStatic(platform::ChildWindow*,
                                             platform::CtlColorDC* dc) override {
        dc->textColor = RGB(0, 0, 0);
        return std::nullopt;
    }
};

TEST(Win32StaticText, TextWithoutBackgroundOverAnotherLeavesBothToBeSeen) {
    BareTextPanel panel;
    ASSERT_TRUE(panel.CreateEx(WindowKind::AppWindow, nullptr, Rect{1100, 450, 1400, 530}));
    platform::Font font;
    ASSERT_TRUE(font.CreatePointFont(200, u"Tahoma"));
    // The second reaches over the first's text, which lies on its right.
    Label first, second;
    first.Place(&panel, Rect{0, 0, 300, 40}, SS_RIGHT, u"Top");
    second.Place(&panel, Rect{0, 20, 300, 80}, SS_LEFT, u"Varnosk");
    first.SetFont(&font);
    second.SetFont(&font);
    panel.ShowWindow(SW_SHOW);
    // The first's text, and the top of the second's over the first's place.
    std::vector<int> firstBottom, secondTop;
    EXPECT_TRUE(PumpUntil([&] {
        firstBottom = InkColumns(Rect{1250, 470, 1400, 475});
        secondTop = InkColumns(Rect{1100, 470, 1250, 490});
        return !firstBottom.empty() && !secondTop.empty();
    }));
    // A paint of the one beneath alone leaves the one above whole, and the other way.
    first.SetWindowText(u"Top");
    testsupport::Pump(std::chrono::milliseconds(200));
    EXPECT_FALSE(InkColumns(Rect{1100, 470, 1250, 490}).empty());
    second.SetWindowText(u"Varnosk");
    testsupport::Pump(std::chrono::milliseconds(200));
    EXPECT_FALSE(InkColumns(Rect{1250, 470, 1400, 475}).empty());
}

TEST(Win32Window, DraggingTheLeaderCarriesItsPopupAlong) {
    Panel leader, popup;
    ASSERT_TRUE(leader.CreateEx(WindowKind::AppWindow, nullptr, Rect{700, 600, 860, 700}));
    ASSERT_TRUE(popup.CreateEx(WindowKind::OwnedPopup, &leader, Rect{720, 640, 800, 690}));
    leader.ShowWindow(SW_SHOW);
    popup.ShowWindow(SW_SHOW);
    popup.MoveWithOwner(true);
    ASSERT_TRUE(PumpUntil([&] { return leader.FirstFrameShown() && popup.FirstFrameShown(); }));

    // The window manager takes the drag over a moment after the press; a pointer that
    // stays put sends no motion, so it steps off and back meanwhile.
    std::wstring drag = L"mousemove 780 605 mousedown 1 sleep 0.2 mousemove 790 615 sleep 0.2";
    for (int i = 0; i < 5; ++i) drag += L" mousemove 859 655 sleep 0.1 mousemove 860 655 sleep 0.1";
    ASSERT_TRUE(XdoTool(drag + L" mouseup 1"));
    EXPECT_TRUE(PumpUntil([&] { return leader.GetWindowRect().left == 780; }));
    EXPECT_EQ(leader.GetWindowRect(), (Rect{780, 650, 940, 750}));
    EXPECT_EQ(popup.GetWindowRect(), (Rect{800, 690, 880, 740}));
    RECT native{};
    GetWindowRect(reinterpret_cast<HWND>(popup.GetSafeHwnd()), &native);
    EXPECT_EQ(native.left, 800);
    EXPECT_EQ(native.top, 690);
}

}  // namespace
