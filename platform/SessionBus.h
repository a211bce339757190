#pragma once
// Whether this user's D-Bus session bus can be reached without starting one.

namespace platform {

// True when DBUS_SESSION_BUS_ADDRESS names a bus or $XDG_RUNTIME_DIR/bus is a socket.
bool SessionBusExists();

}  // namespace platform
