#pragma once
// Each resource a view loads remembers whether every address of its redirect chain so
// far was trusted; each hop is told to the callback gate, so that a chain that passed a
// stranger's server cannot end in a login.

#include <webkit2/webkit2.h>

#include <memory>

#include "browser/CallbackGate.h"

class RedirectChains {
public:
    explicit RedirectChains(CallbackGate& gate) : m_gate(gate) {}

    void Connect(WebKitWebView* view);
    void Disconnect(WebKitWebView* view);

private:
    struct Watch;
    static void OnResourceLoadStarted(WebKitWebView*, WebKitWebResource* resource,
                                      WebKitURIRequest* request, gpointer self);
    static void OnResourceSentRequest(WebKitWebResource* resource, WebKitURIRequest* request,
                                      WebKitURIResponse* redirectedResponse, gpointer watch);

    CallbackGate& m_gate;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);  // a resource may outlive us
};
