/*
 * Takes the gate's verdict on a navigation first, then raises the event, so handlers can read the
 * verdict while it runs.
 */
#include "browser/NavigationReport.h"

#include "browser/CodeCallback.h"
#include "browser/Refusals.h"
#include "platform/Utf8.h"

void NavigationReport::Report(DWebBrowserEvents2& events, std::u16string_view url,
                              const std::vector<std::string>& ancestors) {
    m_accepted = m_gate.Accepts(platform::ToUtf8(url), ancestors);
    if (!m_accepted && IsCodeCallback(url))
        refusals::Report(refusals::Kind::CodeCallback,
                         "a code callback that no trusted page started is not taken as a login");
    events.OnNavigateComplete2(url);
    // Once the handlers return, IsAcceptedCodeCallback answers false again.
    m_accepted = false;
}
