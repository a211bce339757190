#pragma once
// What the Wine UI tests do on the X server they share: handle messages while waiting,
// drive the X server's pointer (XTest, as a player's hand would) and read the screen.

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>

namespace testsupport {

// Handles the thread's messages until done() or the time is up; the window manager and
// the X server take their time on a busy machine.
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(5));
// Lets the thread's messages run for that long.
void Pump(std::chrono::milliseconds time);

// Runs /usr/bin/xdotool with args, handling messages meanwhile (a press may start a modal
// loop in this thread). False when it could not be run or did not end.
bool XdoTool(const std::wstring& args);

COLORREF ScreenPixel(int x, int y);
// Each channel within 3 of the colour's.
bool Near(COLORREF c, COLORREF expected);

}  // namespace testsupport
