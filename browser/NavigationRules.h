#pragma once
// Where pages may take the browser. The view shows the portal: its main frame stays on
// trusted hosts, a link that the player clicks to another host opens in the desktop's
// browser instead, and nothing goes to local files or schemes the launcher does not know.
// Frames inside the portal (notices, adverts) may load other hosts.

#include <string_view>

enum class NavigationVerdict {
    Allow,
    Refuse,
    OpenInBrowser,  // refused here, handed to the desktop's default browser
};

struct NavigationRequest {
    std::string_view uri;
    bool newWindow = false;    // target=_blank, window.open
    bool playerClick = false;  // started by the player's click (not by a script alone)
};

NavigationVerdict DecideNavigation(const NavigationRequest& request);

// Whether the main frame may show this address: a trusted host over http(s), the origin
// of the portal's start address (the program's own choice, trusted or not), or an empty
// page.
bool MayShowInMainFrame(std::string_view uri, std::string_view startAddress);
