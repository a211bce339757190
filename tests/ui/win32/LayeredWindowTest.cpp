// A layered window from premultiplied pixels, as the skin is shown: composited over what
// lies below, and the mouse going through where alpha is 0.
#include "platform/Image.h"
#include "platform/win32/LayeredSurface.h"
#include "support/win32/WineDesktop.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::Near;
using testsupport::PumpUntil;
using testsupport::ScreenPixel;

HWND g_clicked = nullptr;

LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN) g_clicked = window;
    return DefWindowProcW(window, message, wParam, lParam);
}

// A real click of the X server's pointer (XTest), as a player's: Wine hands it to the
// window the X server finds there, which is where the window's shape counts.
bool ClickOnScreen(int x, int y) {
    return testsupport::XdoTool(L"mousemove " + std::to_wstring(x) + L" " + std::to_wstring(y) +
                                L" click 1");
}

HWND MakeWindow(DWORD exStyle, int x, int y, int size, HBRUSH background) {
    static const ATOM windowClass = [] {
        WNDCLASSEXW c{};
        c.cbSize = sizeof c;
        c.lpfnWndProc = Record;
        c.hInstance = GetModuleHandleW(nullptr);
        c.lpszClassName = L"VarnoskLayeredTest";
        return RegisterClassExW(&c);
    }();
    HWND window = CreateWindowExW(exStyle, MAKEINTATOM(windowClass), L"", WS_POPUP, x, y, size,
                                  size, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (background)
        SetClassLongPtrW(window, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(background));
    return window;
}

TEST(LayeredWindow, PixelsBlendOverWhatIsBelowAndAlphaZeroLetsTheMouseThrough) {
    // Away from the dialogs that other cases show at the screen's origin meanwhile.
    constexpr int kX = 1400, kY = 700;
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HWND below = MakeWindow(WS_EX_TOPMOST, kX - 20, kY - 20, 80, red);
    ShowWindow(below, SW_SHOWNOACTIVATE);
    UpdateWindow(below);

    // Left half clear; right half blue at half opacity, premultiplied.
    platform::Image image(40, 40);
    ASSERT_TRUE(image.HasPixels());
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) image.Row(y)[x] = x < 20 ? 0u : 0x80000080u;
    platform::win32::LayeredSurface surface;
    ASSERT_TRUE(surface.Set(image));
    HWND layered = MakeWindow(WS_EX_LAYERED | WS_EX_TOPMOST, kX, kY, 40, nullptr);
    ASSERT_TRUE(surface.ApplyTo(layered, {kX, kY}));
    ShowWindow(layered, SW_SHOWNOACTIVATE);

    // The pixels once the compositor shows the window.
    PumpUntil([&] { return Near(ScreenPixel(kX + 30, kY + 20), RGB(127, 0, 128)); });
    const COLORREF blended = ScreenPixel(kX + 30, kY + 20);
    EXPECT_TRUE(Near(blended, RGB(127, 0, 128))) << std::hex << blended;
    const COLORREF clear = ScreenPixel(kX + 5, kY + 20);
    EXPECT_TRUE(Near(clear, RGB(255, 0, 0))) << std::hex << clear;
    const COLORREF outside = ScreenPixel(kX - 10, kY - 10);
    EXPECT_TRUE(Near(outside, RGB(255, 0, 0))) << std::hex << outside;

    // The clicks last: one on the window below raises it.
    ASSERT_TRUE(ClickOnScreen(kX + 30, kY + 20));
    EXPECT_TRUE(PumpUntil([&] { return g_clicked != nullptr; }));
    EXPECT_EQ(g_clicked, layered);
    g_clicked = nullptr;
    ASSERT_TRUE(ClickOnScreen(kX + 5, kY + 20));  // through the clear half
    EXPECT_TRUE(PumpUntil([&] { return g_clicked != nullptr; }));
    EXPECT_EQ(g_clicked, below);

    DestroyWindow(layered);
    DestroyWindow(below);
    DeleteObject(red);
}

}  // namespace
