// Started by the DPI tests in a Wine prefix set to some dots per inch: says what the
// launcher's scale makes of that monitor, as the program would before its first window.
#include <windows.h>

#include <cstdio>

#include "platform/Scale.h"

int main() {
    platform::ChooseDesktopScaleBeforeGui();
    std::printf("dpi=%u art=%d fit=%.3f\n", GetDpiForSystem(), platform::DesktopScale(),
                platform::FitScale(platform::Size{100, 100}));
    return 0;
}
