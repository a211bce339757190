// The dialog templates as real dialogs of the dialog manager (under Wine and an X server):
// built in memory from the program's resources, with every control where the template
// puts it, measured in the same units as ours.
#include "platform/DialogTemplate.h"
#include "platform/win32/DialogMemory.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

INT_PTR CALLBACK NoHandling(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// A created dialog, destroyed with its owner.
struct Dialog {
    explicit Dialog(const platform::DialogTemplate& t)
        : bytes(platform::win32::BuildDialogTemplate(t)),
          hwnd(CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()),
                                          nullptr, NoHandling, 0)) {}
    ~Dialog() {
        if (hwnd) DestroyWindow(hwnd);
    }
    // As the dialog manager places a control: its position and its size each mapped.
    RECT Units(int x, int y, int cx, int cy) const {
        RECT at{x, y, cx, cy};
        MapDialogRect(hwnd, &at);
        return {at.left, at.top, at.left + at.right, at.top + at.bottom};
    }
    std::vector<std::uint8_t> bytes;
    HWND hwnd;
};

std::u16string TextOf(HWND window) {
    wchar_t text[512] = {};
    const int n = GetWindowTextW(window, text, 512);
    return {reinterpret_cast<const char16_t*>(text), static_cast<std::size_t>(n)};
}

class DialogWindow : public testing::TestWithParam<int> {};

TEST_P(DialogWindow, HasEveryControlWhereTheTemplatePutsIt) {
    const std::optional<platform::DialogTemplate> t = platform::LoadDialogTemplate(GetParam());
    ASSERT_TRUE(t.has_value());
    const Dialog dialog(*t);
    ASSERT_NE(dialog.hwnd, nullptr) << GetLastError();

    RECT client{};
    GetClientRect(dialog.hwnd, &client);
    const RECT size = dialog.Units(0, 0, t->cx, t->cy);
    EXPECT_EQ(client.right, size.right);
    EXPECT_EQ(client.bottom, size.bottom);
    if (!t->caption.empty()) {
        EXPECT_EQ(TextOf(dialog.hwnd), t->caption);
    }

    for (const platform::DialogItem& item : t->items) {
        SCOPED_TRACE(item.id);
        HWND control = GetDlgItem(dialog.hwnd, item.id);
        if (platform::win32::IsActiveXItem(item)) {
            EXPECT_EQ(control, nullptr);  // the browser's host places it
            continue;
        }
        ASSERT_NE(control, nullptr);
        wchar_t className[64] = {};
        GetClassNameW(control, className, 64);
        EXPECT_EQ(lstrcmpiW(className,
                            std::wstring(item.windowClass.begin(), item.windowClass.end()).c_str()),
                  0);
        EXPECT_EQ(TextOf(control), item.text);
        const auto style = static_cast<std::uint32_t>(GetWindowLongW(control, GWL_STYLE));
        EXPECT_EQ(style & 0xFFFFu, item.style & 0xFFFFu);
        RECT placed{};
        GetWindowRect(control, &placed);
        MapWindowPoints(nullptr, dialog.hwnd, reinterpret_cast<POINT*>(&placed), 2);
        const RECT expected = dialog.Units(item.x, item.y, item.cx, item.cy);
        EXPECT_EQ(placed.left, expected.left);
        EXPECT_EQ(placed.top, expected.top);
        EXPECT_EQ(placed.right, expected.right);
        EXPECT_EQ(placed.bottom, expected.bottom);
    }
}

// What the program computes in pixels from dialog units is what the dialog manager does.
TEST_P(DialogWindow, OurDialogUnitsAreTheDialogManagers) {
    const std::optional<platform::DialogTemplate> t = platform::LoadDialogTemplate(GetParam());
    ASSERT_TRUE(t.has_value());
    const Dialog dialog(*t);
    ASSERT_NE(dialog.hwnd, nullptr);
    for (const int units : {4, 8, 100, t->cx}) {
        const RECT r = dialog.Units(0, 0, units, units);
        EXPECT_EQ(platform::DialogUnitsToPixelsX(*t, units), r.right) << units;
        EXPECT_EQ(platform::DialogUnitsToPixelsY(*t, units), r.bottom) << units;
    }
}

INSTANTIATE_TEST_SUITE_P(Templates, DialogWindow, testing::Values(102, 132, 172, 180));

}  // namespace
