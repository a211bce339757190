#include "platform/Scale.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <gdk/gdk.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/StartEnvironment.h"

namespace platform {
namespace {

constexpr double kDotsPerInchAtScale1 = 96;

// Xft.dpi from the display's resource database; 0 when it names none.
double ResourceDpi() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 0;
    double dpi = 0;
    if (const char* resources = XResourceManagerString(display)) {
        XrmInitialize();
        XrmDatabase db = XrmGetStringDatabase(resources);
        char* type = nullptr;
        XrmValue value{};
        if (db != nullptr && XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) &&
            value.addr != nullptr)
            dpi = std::atof(value.addr);
        if (db != nullptr) XrmDestroyDatabase(db);
    }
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

void ChooseDesktopScaleBeforeGui() {
    if (std::getenv("GDK_SCALE") != nullptr) return;
    const int scale = static_cast<int>(ResourceDpi() / kDotsPerInchAtScale1);
    if (scale >= 2) OverrideEnvironment("GDK_SCALE", std::to_string(scale).c_str());
}

int DesktopScale() {
    GdkMonitor* monitor = PrimaryMonitor();
    return monitor != nullptr ? std::max(1, gdk_monitor_get_scale_factor(monitor)) : 1;
}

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
