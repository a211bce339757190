/*
 * Settles the desktop scale in two stages. Before GDK starts, ChooseDesktopScaleBeforeGui turns
 * the X resource Xft.dpi into GDK_SCALE; afterwards DesktopScale and FitScale ask GDK about the
 * primary monitor.
 */
#include "platform/Scale.h"

#include <X11/Xlib.h>
#include <gdk/gdk.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/StartEnvironment.h"
#include "platform/gtk/XDesktop.h"

namespace platform {
namespace {

constexpr double kDotsPerInchAtScale1 = 96;
constexpr int kLargestScale = 4;

// Xft.dpi from the display's resource database; empty when it names none.
std::string ResourceDpi() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return {};
    std::string dpi = gtk::XftDpi(display);
    XCloseDisplay(display);
    return dpi;
}

GdkMonitor* PrimaryMonitor() {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr) return nullptr;
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    return monitor != nullptr ? monitor : gdk_display_get_monitor(display, 0);
}

}  // namespace

// Has to run before GDK opens its display, which is when GDK_SCALE is read; the resource therefore
// comes over a short X connection of its own. A GDK_SCALE already in the environment wins.
void ChooseDesktopScaleBeforeGui() {
    if (std::getenv("GDK_SCALE") != nullptr) return;
    const std::string dpi = ResourceDpi();
    if (dpi.empty()) return;
    const std::optional<int> scale = ScaleForDpi(dpi.c_str());
    if (!scale) {
        // The upper bound printed is (4 + 1) * 96 - 1 = 479.
        std::fprintf(stderr,
                     "varnosk: ignoring the X resource Xft.dpi \"%s\": it does not ask for a "
                     "scale from 1 to %d (96 to %d dots per inch).\n",
                     dpi.c_str(), kLargestScale,
                     static_cast<int>((kLargestScale + 1) * kDotsPerInchAtScale1) - 1);
        return;
    }
    if (*scale >= 2) OverrideEnvironment("GDK_SCALE", std::to_string(*scale).c_str());
}

int DesktopScale() {
    GdkMonitor* monitor = PrimaryMonitor();
    return monitor != nullptr ? std::max(1, gdk_monitor_get_scale_factor(monitor)) : 1;
}

// Only ever shrinks, by the tighter side: a 1200 x 800 design on a 900 x 760 work area gives
// min(1, 0.75, 0.95) = 0.75. Without a monitor or a usable size it answers 1.
double FitScale(Size design) {
    GdkMonitor* monitor = PrimaryMonitor();
    if (monitor == nullptr || design.cx <= 0 || design.cy <= 0) return 1;
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    if (area.width <= 0 || area.height <= 0) return 1;
    return std::min({1.0, static_cast<double>(area.width) / design.cx,
                     static_cast<double>(area.height) / design.cy});
}

}  // namespace platform
