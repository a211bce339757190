// A layered window from premultiplied pixels, as the skin is shown: composited over what
// lies below, and the mouse going through where alpha is 0.
#include "platform/Image.h"
#include "platform/win32/LayeredSurface.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

HWND g_clicked = nullptr;

LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN) g_clicked = window;
    return DefWindowProcW(window, message, wParam, lParam);
}

// A real click of the X server's pointer (XTest), as a player's: Wine hands it to the
// window the X server finds there, which is where the window's shape counts.
bool ClickOnScreen(int x, int y) {
    std::wstring command = L"start.exe /wait /unix /usr/bin/xdotool mousemove " +
                           std::to_wstring(x) + L" " + std::to_wstring(y) + L" click 1";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info))
        return false;
    WaitForSingleObject(info.hProcess, 10000);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return true;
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

// Handles messages until done() or the time is up; the compositor and the X server take
// their time on a busy machine.
template <typename Done>
bool PumpUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

COLORREF ScreenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    const COLORREF pixel = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return pixel;
}

bool Near(COLORREF c, int r, int g, int b) {
    return std::abs(GetRValue(c) - r) <= 3 && std::abs(GetGValue(c) - g) <= 3 &&
           std::abs(GetBValue(c) - b) <= 3;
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
    PumpUntil([&] { return Near(ScreenPixel(kX + 30, kY + 20), 127, 0, 128); });
    const COLORREF blended = ScreenPixel(kX + 30, kY + 20);
    EXPECT_TRUE(Near(blended, 127, 0, 128)) << std::hex << blended;
    const COLORREF clear = ScreenPixel(kX + 5, kY + 20);
    EXPECT_TRUE(Near(clear, 255, 0, 0)) << std::hex << clear;
    const COLORREF outside = ScreenPixel(kX - 10, kY - 10);
    EXPECT_TRUE(Near(outside, 255, 0, 0)) << std::hex << outside;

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
