#pragma once
// What the WebBrowser control's host decides, in the program's terms: the control's
// events carry the inputs (which frame navigates where, whether the player clicked),
// the engine-neutral rules and the callback gate give the answers.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CallbackGate;

namespace mshtml {

// A BeforeNavigate2 of the control, as the host sees it.
struct BeforeNavigate {
    std::string url;
    bool topLevel = false;     // the control's own frame, not one inside the page
    bool playerClick = false;  // the player has just clicked a connected link to this address
    // The addresses of the documents the page shows now: the navigating frame's first,
    // then every other frame's (the top's among them). Empty before the first page.
    std::vector<std::string> pageDocuments;
    std::string startAddress;  // the portal's start address, the program's own choice
};

enum class NavigateAction {
    Proceed,
    Cancel,
    CancelAndOpenInBrowser,  // the player's way to another host: the desktop's browser
};

// The document that started a navigation, as the callback gate takes it. The control
// does not say which document asked, so the navigating frame's is named only while
// every document of the page is trusted: any frame may move its parent or the top.
std::optional<std::string> Initiator(const std::vector<std::string>& pageDocuments);

// The answer to a BeforeNavigate2; records the callback's admission in the gate.
NavigateAction DecideBeforeNavigate(CallbackGate& gate, const BeforeNavigate& navigation);

// NewWindow3: the launcher has no second window; a player's click goes to the desktop's
// browser, anything else is dropped.
NavigateAction DecideNewWindow(std::string_view url, bool playerClick);

// Whether a window.external call from a frame showing callerAddress is answered (the
// same rule as the script bridge on Linux: the calling frame's origin must be trusted).
// Nothing: the caller could not be told, and is refused.
bool MayCallExternal(const std::optional<std::string>& callerAddress);

}  // namespace mshtml
