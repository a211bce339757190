#pragma once
// What the desktop's window manager does with our windows, where that differs from what
// the program asks, known by the name it publishes (_NET_SUPPORTING_WM_CHECK's
// _NET_WM_NAME). Habits that no request of the program's changes:
//
// - wlroots' window manager (sway and the other wlroots desktops) stacks floating X
//   windows by map order and clicks, ignores restack requests and ignores the client's
//   moves of a mapped floating window: an owned pop-up falls under its owner at the first
//   click on the owner and stays behind when the owner is dragged.
// - Weston's window manager places every toplevel itself, where it likes (the position
//   the program asks for is moved to its frame's margin before the window maps), places
//   an owned pop-up of its own program apart from its owner, and ignores later moves.
//   (It also draws a shadow in its frame around every undecorated window that is not
//   fullscreen; no hint of the window turns that off.)

#include <string_view>

namespace platform::gtk {

// The window manager's name as GDK reads it; empty without one.
std::string_view WindowManagerName();
// Whether that window manager keeps an owned pop-up over its owner as the program places it.
bool WindowManagerKeepsPopupsAtOwner(std::string_view name);
// Whether a new window appears where the program places it.
bool WindowManagerHonoursPlacement(std::string_view name);

}  // namespace platform::gtk
