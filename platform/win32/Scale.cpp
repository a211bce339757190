#include "platform/Scale.h"

#include <windows.h>

#include <algorithm>

#include "platform/Window.h"

namespace platform {
namespace {

constexpr double kDotsPerInchAtScale1 = 96;

unsigned PrimaryDpi() {
    // The system's DPI is the primary monitor's for a process aware of each monitor's.
    const UINT dpi = GetDpiForSystem();
    return dpi != 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

}  // namespace

// The manifest makes the program aware of each monitor's DPI; a program started without
// it (a test) asks for the same here, before any window exists.
void ChooseDesktopScaleBeforeGui() {
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
}

int DesktopScale() {
    return ArtScaleForDpi(PrimaryDpi());
}

double FitScale(Size design) {
    const double monitor = PrimaryDpi() / kDotsPerInchAtScale1;
    if (design.cx <= 0 || design.cy <= 0) return monitor;
    const Rect area = PrimaryWorkArea();
    if (area.Width() <= 0 || area.Height() <= 0) return monitor;
    return std::min({monitor, static_cast<double>(area.Width()) / design.cx,
                     static_cast<double>(area.Height()) / design.cy});
}

}  // namespace platform
