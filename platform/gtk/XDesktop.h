#pragma once
// What the X server says of the desktop, read with plain Xlib before the toolkit has
// started: what a helper without GTK needs to put a window where GTK would.

#include <X11/Xlib.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "platform/WinTypes.h"

namespace platform::gtk {

// The X resource Xft.dpi as the display's resource database holds it; empty for none.
std::string XftDpi(Display* d);

// Gdk/WindowScalingFactor in an XSETTINGS manager's settings (the _XSETTINGS_SETTINGS
// property's bytes): 1 when they do not name it; nothing when they cannot be read.
std::optional<int> XSettingsWindowScale(std::span<const unsigned char> settings);

// The desktop's integer scale as GDK will choose it: GDK_SCALE, else Xft.dpi's, else the
// XSETTINGS manager's. Nothing when a setting cannot be read.
std::optional<int> XDesktopScale(Display* d);

// The size of a property of the root window, in bytes; nothing when it is not set.
std::optional<std::size_t> XRootPropertyBytes(Display* d, const std::string& name);

// Whether a compositing manager holds the screen.
bool XCompositing(Display* d);

// The window manager's name (_NET_SUPPORTING_WM_CHECK's _NET_WM_NAME); empty without one.
std::string XWindowManagerName(Display* d);

// The primary monitor's work area as GDK reads it: the monitor (the primary output, or
// the only one) cut to the window manager's work area. Nothing where GDK could read it
// otherwise: several monitors without a primary, or per-monitor work areas.
std::optional<Rect> XPrimaryWorkArea(Display* d);

}  // namespace platform::gtk
