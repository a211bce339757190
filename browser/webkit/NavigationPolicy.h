#pragma once
// WebKit's policy decisions for a hosted browser: the main frame shows only trusted
// hosts, navigations follow the navigation rules (a link to the outside opens in the
// player's browser), a code callback loads only when the callback gate admits it, and
// every navigation that goes ahead is told as BeforeNavigate2.

#include <webkit2/webkit2.h>

#include <string>

#include "browser/BrowserEvents.h"
#include "browser/CallbackGate.h"

class NavigationPolicy {
public:
    // startAddress: where the browser starts; read at each decision.
    NavigationPolicy(const BrowserEventSinks& sinks, CallbackGate& gate,
                     const std::string& startAddress)
        : m_sinks(sinks), m_gate(gate), m_startAddress(startAddress) {}

    void Connect(WebKitWebView* view);
    void Disconnect(WebKitWebView* view);

private:
    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
    // False when the navigation must not go on.
    bool DecideNavigation(WebKitNavigationAction* action, bool newWindow);

    const BrowserEventSinks& m_sinks;
    CallbackGate& m_gate;
    const std::string& m_startAddress;
};
