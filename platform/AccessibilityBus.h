#pragma once
// Whether assistive technologies have a bus to reach the program on (AT-SPI's).

namespace platform {

// True when the environment names the accessibility bus (AT_SPI_BUS_ADDRESS), the display
// announces one (its root window's AT_SPI_BUS, as the bus launcher of an X session sets
// it), or a session bus exists, where the bus is looked up. Needs the GUI started. Always
// true on Windows, which has no such bus.
bool AccessibilityBusExists();

}  // namespace platform
