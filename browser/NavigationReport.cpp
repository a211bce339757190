#include "browser/NavigationReport.h"

#include "platform/Utf8.h"

void NavigationReport::Report(DWebBrowserEvents2& events, std::u16string_view url,
                              const std::vector<std::string>& ancestors) {
    m_accepted = m_gate.Accepts(platform::ToUtf8(url), ancestors);
    events.OnNavigateComplete2(url);
    m_accepted = false;
}
