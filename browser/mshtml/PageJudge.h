#pragma once
// The WebBrowser control host's decisions over the page's life, kept apart from the COM
// side: the SDK's headers declare the same names as the program's browser events
// (DWebBrowserEvents2, HTMLElementEvents2), so the two never meet in one file.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "browser/mshtml/HostDecisions.h"

struct BrowserEventSinks;

namespace mshtml {

class PageJudge {
public:
    PageJudge();
    ~PageJudge();
    PageJudge(const PageJudge&) = delete;
    PageJudge& operator=(const PageJudge&) = delete;

    // Where events go; neither is owned. Until set, events are dropped.
    void SetEventSinks(const BrowserEventSinks& sinks);
    void SetStartAddress(std::string_view url);
    const std::string& StartAddress() const;
    // The host's own navigation to url (the start address, its error page's blank
    // page): allowed once, whatever the page.
    void ExpectOwnNavigation(std::string_view url);
    // The player has clicked a connected link: its navigation is the player's.
    void NoteLinkClick(std::uint32_t cookie, const std::u16string& href);

    // BeforeNavigate2 of the top-level page (topLevel) or a frame; pageDocuments as
    // BeforeNavigate::pageDocuments.
    NavigateAction BeforeNavigate(const std::string& url, bool topLevel,
                                  const std::vector<std::string>& pageDocuments);
    // NavigateComplete2. otherDocuments: every other document of the page (for a frame,
    // more than its ancestors: all must be trusted for a login). False for a top-level
    // address the top may not show: the host replaces it with the error page.
    bool NavigateComplete(const std::u16string& url, bool topLevel,
                          const std::vector<std::string>& otherDocuments);
    void DocumentComplete(const std::u16string& url);
    NavigateAction NewWindow(const std::string& url, bool playerClick);
    // While OnNavigateComplete2 runs: whether it is a login.
    bool IsAcceptedCodeCallback() const;

private:
    struct State;
    std::unique_ptr<State> m;
};

}  // namespace mshtml
