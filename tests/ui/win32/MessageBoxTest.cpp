// The system's message box under Wine: centred over its owner, its answers, and a quit
// request that closes it.
#include "platform/MessageBox.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/MessageLoop.h"
#include "platform/Window.h"

namespace {

using platform::Rect;

HWND Box(const wchar_t* caption) {
    return FindWindowW(L"#32770", caption);
}

TEST(Win32MessageBox, ClosedOverItsOwnerItIsCancelledAndAQuitRequestEndsIt) {
    platform::Window owner;
    ASSERT_TRUE(
        owner.CreateEx(platform::WindowKind::AppWindow, nullptr, Rect{900, 500, 1300, 800}));
    owner.ShowWindow(SW_SHOW);

    // Looked at from inside the box's own loop, where posted tasks run.
    RECT shown{};
    bool ownerDisabled = false;
    platform::Post([&] {
        HWND box = Box(L"Closing");
        GetWindowRect(box, &shown);
        ownerDisabled = !IsWindowEnabled(reinterpret_cast<HWND>(owner.GetSafeHwnd()));
        PostMessageW(box, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(platform::MessageBoxW(&owner, u"Close me", u"Closing", MB_OKCANCEL), IDCANCEL);
    EXPECT_LE(std::abs((shown.left + shown.right) / 2 - 1100), 1);
    EXPECT_LE(std::abs((shown.top + shown.bottom) / 2 - 650), 1);
    EXPECT_TRUE(ownerDisabled);

    platform::Post([] { platform::PostQuitMessage(7); });
    EXPECT_EQ(platform::MessageBoxW(nullptr, u"Wait", u"Waiting", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(Box(L"Waiting"), nullptr);
    // While the request stands no box is shown at all.
    EXPECT_EQ(platform::MessageBoxW(nullptr, u"Never", u"Never", MB_OKCANCEL), IDOK);
    platform::ClearQuitRequest();
}

}  // namespace
