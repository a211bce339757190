/*
 * Keeps what must be remembered between the control's events: the start address, one expected
 * navigation of the host's own and the last link click. BeforeNavigate uses these up while
 * deciding, and NavigateComplete checks the address really reached before the gate and the event
 * sinks hear of it. Refused navigations and windows are reported as refusals.
 */
#include "browser/mshtml/PageJudge.h"

#include "browser/BrowserEvents.h"
#include "browser/CallbackGate.h"
#include "browser/NavigationReport.h"
#include "browser/NavigationRules.h"
#include "browser/Refusals.h"
#include "platform/Utf8.h"

namespace mshtml {

struct PageJudge::State {
    CallbackGate gate;
    // Built from gate, so gate has to stay declared before it.
    NavigationReport report{gate};
    BrowserEventSinks sinks;
    std::string startAddress;
    std::optional<std::string> ownNavigation;
    std::optional<std::u16string> clickedHref;
};

PageJudge::PageJudge() : m(std::make_unique<State>()) {}

PageJudge::~PageJudge() = default;

void PageJudge::SetEventSinks(const BrowserEventSinks& sinks) {
    m->sinks = sinks;
}

void PageJudge::SetStartAddress(std::string_view url) {
    m->startAddress = url;
}

const std::string& PageJudge::StartAddress() const {
    return m->startAddress;
}

void PageJudge::ExpectOwnNavigation(std::string_view url) {
    m->ownNavigation = std::string(url);
}

// The click is stored before the sink is told, so it is in place whatever the sink does. A second
// click replaces the first.
void PageJudge::NoteLinkClick(std::uint32_t cookie, const std::u16string& href) {
    m->clickedHref = href;
    if (m->sinks.element != nullptr) m->sinks.element->OnElementClick({cookie, href});
}

NavigateAction PageJudge::BeforeNavigate(const std::string& url, bool topLevel,
                                         const std::vector<std::string>& pageDocuments) {
    // Other navigations leave the expectation standing; only a top-level one to exactly this
    // address uses it up. The gate is still told, but its answers do not matter here.
    if (topLevel && m->ownNavigation == url) {
        m->ownNavigation.reset();
        // Not a login: no page asked for it.
        m->gate.AdmitRequest(url, std::nullopt);
        m->gate.AdmitTopNavigation(std::nullopt, false, true);
        return NavigateAction::Proceed;
    }
    // A click counts for the navigation that follows it, once.
    const bool playerClick = m->clickedHref && platform::ToUtf8(*m->clickedHref) == url;
    // Cleared even when the addresses differ: after a click on one link, a frame going elsewhere
    // uses the click up, and a later navigation to the link no longer counts as the player's.
    m->clickedHref.reset();
    const NavigateAction action =
        DecideBeforeNavigate(m->gate, {url, topLevel, playerClick, pageDocuments, m->startAddress});
    if (action == NavigateAction::Cancel)
        refusals::Report(topLevel ? refusals::Kind::TopNavigation : refusals::Kind::Navigation,
                         "a navigation the launcher does not allow was cancelled");
    return action;
}

bool PageJudge::NavigateComplete(const std::u16string& url, bool topLevel,
                                 const std::vector<std::string>& otherDocuments) {
    const std::string address = platform::ToUtf8(url);
    if (topLevel) {
        // After redirects the top may have reached a place it may not show.
        if (!MayShowInMainFrame(address, m->startAddress)) {
            refusals::Report(refusals::Kind::TopNavigation,
                             "a redirect took the page away from the portal");
            // Returning here keeps the refused address from both the gate and the sinks.
            return false;
        }
        m->gate.NoteTopDocument();
    }
    if (m->sinks.browser != nullptr)
        m->report.Report(*m->sinks.browser, url,
                         topLevel ? std::vector<std::string>() : otherDocuments);
    return true;
}

void PageJudge::DocumentComplete(const std::u16string& url) {
    if (m->sinks.browser != nullptr) m->sinks.browser->OnDocumentComplete(url);
}

NavigateAction PageJudge::NewWindow(const std::string& url, bool playerClick) {
    const NavigateAction action = DecideNewWindow(url, playerClick);
    if (action == NavigateAction::Cancel)
        refusals::Report(refusals::Kind::NewWindow, "a window the page asked for was not opened");
    return action;
}

bool PageJudge::IsAcceptedCodeCallback() const {
    return m->report.IsAcceptedCodeCallback();
}

}  // namespace mshtml
