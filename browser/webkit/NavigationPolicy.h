#pragma once
// WebKit's policy decisions for a hosted browser: the main frame shows only trusted
// hosts, and only when the player, a trusted page or the program moved it (the callback
// gate decides); navigations follow the navigation rules (a link to the outside opens in
// the player's browser, one page for one press of the player); a code callback loads only
// when the callback gate admits it; and every navigation that goes ahead is told as
// BeforeNavigate2. A window that a page's script opens (window.open) goes the way of a
// link to a new window.

#include <webkit2/webkit2.h>

#include <string>

#include "browser/BrowserEvents.h"
#include "browser/CallbackGate.h"
#include "browser/PlayerGestures.h"

class NavigationPolicy {
public:
    // startAddress: where the browser starts; read at each decision.
    NavigationPolicy(const BrowserEventSinks& sinks, CallbackGate& gate,
                     const std::string& startAddress)
        : m_sinks(sinks), m_gate(gate), m_startAddress(startAddress) {}

    void Connect(WebKitWebView* view);
    void Disconnect(WebKitWebView* view);
    // The program loads this address in the main frame itself.
    void NoteProgramLoad(std::string_view url) { m_gestures.NoteProgramLoad(url); }

private:
    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
    static GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer self);
    static gboolean OnPress(GtkWidget*, GdkEvent*, gpointer self);
    // False when the main frame must not show this answer.
    bool DecideTopResponse(WebKitURIRequest* request);
    // False when the navigation must not go on.
    bool DecideNavigation(WebKitNavigationAction* action, bool newWindow);

    const BrowserEventSinks& m_sinks;
    CallbackGate& m_gate;
    const std::string& m_startAddress;
    PlayerGestures m_gestures;
    bool m_programChain = false;  // the last navigation asked for was the program's load
};
