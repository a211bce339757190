#pragma once
// Whether this user's D-Bus session bus can be reached without starting one.

namespace platform {

// The address that tells GLib there is no session bus and none is to be started.
inline constexpr const char* kNoBus = "disabled:";

// True when DBUS_SESSION_BUS_ADDRESS names a bus (not kNoBus) or, without an address,
// $XDG_RUNTIME_DIR/bus is a socket. Only a bus that is there: none is started for it.
bool SessionBusExists();

}  // namespace platform
