/*
 * Judges the control's navigations by asking the shared rules first and the callback gate second,
 * and stopping at the first refusal. Initiator boils the page's documents down to one address or
 * none, and that answer is what the gate is given as the asking document. New windows and
 * window.external calls are judged from their arguments alone and leave the gate untouched.
 */
#include "browser/mshtml/HostDecisions.h"

#include <algorithm>

#include "browser/CallbackGate.h"
#include "browser/NavigationRules.h"
#include "settings/Settings.h"

namespace mshtml {

std::optional<std::string> Initiator(const std::vector<std::string>& pageDocuments) {
    if (pageDocuments.empty()) return std::nullopt;
    const bool allTrusted =
        std::all_of(pageDocuments.begin(), pageDocuments.end(),
                    [](const std::string& address) { return settings::IsTrustedAddress(address); });
    // One document that fails the check hides the initiator altogether: with four that pass and
    // one that does not, the result is nothing.
    if (!allTrusted) return std::nullopt;
    return pageDocuments.front();
}

NavigateAction DecideBeforeNavigate(CallbackGate& gate, const BeforeNavigate& navigation) {
    switch (DecideNavigation({navigation.url, false, navigation.playerClick})) {
        case NavigationVerdict::Refuse:
            return NavigateAction::Cancel;
        case NavigationVerdict::OpenInBrowser:
            return NavigateAction::CancelAndOpenInBrowser;
        case NavigationVerdict::Allow:
            break;
    }
    const std::optional<std::string> initiator = Initiator(navigation.pageDocuments);
    // Frames and the top both pass here, so the gate sees each request the rules allowed; only
    // top-level ones go on to the checks below.
    if (!gate.AdmitRequest(navigation.url, initiator)) return NavigateAction::Cancel;
    if (!navigation.topLevel) return NavigateAction::Proceed;
    if (!MayShowInMainFrame(navigation.url, navigation.startAddress)) return NavigateAction::Cancel;
    // The start address is the program's own, whoever asks for it.
    const bool programs = navigation.url == navigation.startAddress;
    return gate.AdmitTopNavigation(initiator, navigation.playerClick, programs)
               ? NavigateAction::Proceed
               : NavigateAction::Cancel;
}

NavigateAction DecideNewWindow(std::string_view url, bool playerClick) {
    // Allow and Refuse both end in Cancel.
    return DecideNavigation({url, true, playerClick}) == NavigationVerdict::OpenInBrowser
               ? NavigateAction::CancelAndOpenInBrowser
               : NavigateAction::Cancel;
}

bool MayCallExternal(const std::optional<std::string>& callerAddress) {
    return callerAddress && settings::IsTrustedAddress(*callerAddress);
}

}  // namespace mshtml
