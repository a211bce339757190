#pragma once
// The launcher's scale. The sizes and positions the windows are built with are sizes at
// scale 1 (design units). Two factors make the one launcher scale:
// - the desktop's integer scale, GDK's own: windows are laid out in its logical pixels and
//   drawn at its device scale, with artwork drawn at 2x where it is 2 or more;
// - a window's scale factor (Window::Scale), at most 1, by which the launcher is shown
//   smaller where the monitor's work area cannot hold it, design units to logical pixels.
// On Windows (per-monitor DPI aware) a window's pixels are the monitor's own: its factor
// is the monitor's DPI scale, made smaller where the work area cannot hold the launcher,
// and follows the window to a monitor of another DPI; artwork is drawn at 2x above 1.5.

#include <optional>

#include "platform/WinTypes.h"

namespace platform {

int ScaleLength(int length, double scale);
// Each edge scaled, so that rectangles that meet still meet.
Rect ScaleRect(const Rect& rect, double scale);

// Before GTK starts: the desktop's integer scale for GDK. GDK_SCALE as it is set, else
// from the X resource Xft.dpi (96 dots per inch a unit) when that asks for 2 to 4,
// else GDK's own choice (its desktop setting or 1). An Xft.dpi that asks for more than 4,
// or is no number, is ignored with a line on standard error.
void ChooseDesktopScaleBeforeGui();

// The scale an Xft.dpi value asks for: its dots per inch over 96, rounded down, from 1 to
// 4 (a value below 96 asks for 1). Nothing for a value that is no positive number or asks
// for more than 4 (a window that large is past what X can show).
std::optional<int> ScaleForDpi(const char* dpi);
// Pixels a design unit of the artwork for a monitor of that many dots per inch: 2 above
// a scale of 1.5 (144 dots per inch), else 1.
int ArtScaleForDpi(unsigned dpi);
// The desktop's integer scale (the primary monitor's), the artwork's on Windows. GUI
// thread only.
int DesktopScale();
// The largest factor, at most 1 (on Windows at most the primary monitor's DPI scale), at
// which a launcher of `design` fits the primary monitor's work area.
double FitScale(Size design);

}  // namespace platform
