#pragma once
// A committed navigation, told to the browser's events together with the callback
// gate's verdict: only while OnNavigateComplete2 handles it may a code callback count
// as a login.

#include <string>
#include <string_view>
#include <vector>

#include "browser/BrowserEvents.h"
#include "browser/CallbackGate.h"

class NavigationReport {
public:
    explicit NavigationReport(const CallbackGate& gate) : m_gate(gate) {}

    // ancestors: the origins of the frame's ancestors, none for the top-level page.
    void Report(DWebBrowserEvents2& events, std::u16string_view url,
                const std::vector<std::string>& ancestors);
    bool IsAcceptedCodeCallback() const { return m_accepted; }

private:
    const CallbackGate& m_gate;
    bool m_accepted = false;
};
