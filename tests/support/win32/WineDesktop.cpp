/*
 * Runs the Win32 message loop while a test waits, plays input through the host's xdotool, and
 * reads screen pixels back. XdoTool waits in that same loop, so this thread's windows can react
 * while the input is being played.
 */
#include "support/win32/WineDesktop.h"

#include <cstdlib>
#include <thread>

namespace testsupport {

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Asked once more, so a condition that came true in the last round counts.
    return done();
}

void Pump(std::chrono::milliseconds time) {
    PumpUntil([] { return false; }, time);
}

bool XdoTool(const std::wstring& args) {
    std::wstring command = L"start.exe /wait /unix /usr/bin/xdotool " + args;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info))
        return false;
    // False after 15 seconds, with the process left running; its exit code is not looked at.
    const bool done =
        PumpUntil([&] { return WaitForSingleObject(info.hProcess, 0) == WAIT_OBJECT_0; },
                  std::chrono::seconds(15));
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return done;
}

COLORREF ScreenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    const COLORREF pixel = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return pixel;
}

// Tolerates a difference of 3 in each channel: 100 matches 103 but not 104.
bool Near(COLORREF c, COLORREF expected) {
    return std::abs(GetRValue(c) - GetRValue(expected)) <= 3 &&
           std::abs(GetGValue(c) - GetGValue(expected)) <= 3 &&
           std::abs(GetBValue(c) - GetBValue(expected)) <= 3;
}

}  // namespace testsupport
