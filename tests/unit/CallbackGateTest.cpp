// Which code callbacks count, and which navigations the view may make, with the
// trusted portal at portal.example:8080.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "browser/CallbackGate.h"
#include "browser/NavigationRules.h"
#include "support/ScopedEnv.h"

namespace {

using testsupport::ScopedEnv;

constexpr const char* kCallback = "http://portal.example:8080/plumo/codeCallback.htm?code=a,b,c";
constexpr const char* kPortalPage = "http://portal.example:8080/url/weiduan.php?gn=vkr";
constexpr const char* kStranger = "http://ads.example:8080/";

class CallbackGateTest : public testing::Test {
protected:
    ScopedEnv m_trusted{"VARNOSK_TRUSTED_HOSTS", "portal.example:8080"};
    CallbackGate m_gate;
};

TEST_F(CallbackGateTest, OnlyACallbackOnATrustedHostWithoutUserInformation) {
    EXPECT_TRUE(IsTrustedCodeCallback(kCallback));
    for (const char* address : {
             "http://evil.example/plumo/codeCallback.htm?code=a",
             "http://portal.example:9/plumo/codeCallback.htm?code=a",
             "http://evil.example/?u=http://portal.example:8080/plumo/codeCallback.htm?code=a",
             "http://portal.example:8080/plumo/codeCallback.htm?code=a&needCode=1",
             "http://user:pw@portal.example:8080/plumo/codeCallback.htm?code=a",
             "http://user@portal.example:8080/plumo/codeCallback.htm?code=a",
         }) {
        EXPECT_FALSE(IsTrustedCodeCallback(address)) << address;
        // Not even when the portal itself went there.
        m_gate.AdmitRequest(address, kPortalPage);
        EXPECT_FALSE(m_gate.Accepts(address, {})) << address;
    }
}

TEST_F(CallbackGateTest, TheDocumentThatStartedTheNavigationDecides) {
    const struct {
        std::optional<std::string> referer;
        bool admitted;
    } cases[] = {
        {std::string(kPortalPage), true},
        {"http://portal.example:8080/", true},  // a trusted origin, cut to its origin
        {std::string(kStranger), false},
        {"http://ads.example:8080/ad.html", false},
        {std::nullopt, false},  // the stranger dropped its Referer
        {"", false},
        {"http://u:p@portal.example:8080/", false},
        {"file:///home/player/page.html", false},
    };
    // Nothing makes an address with user information a login, so it does not even load.
    EXPECT_FALSE(m_gate.AdmitRequest("http://u:p@portal.example:8080/plumo/codeCallback.htm?code=a",
                                     kPortalPage));
    for (const auto& c : cases) {
        CallbackGate gate;
        const std::optional<std::string_view> referer =
            c.referer ? std::optional<std::string_view>(*c.referer) : std::nullopt;
        EXPECT_EQ(gate.AdmitRequest(kCallback, referer), c.admitted) << c.referer.value_or("none");
        EXPECT_EQ(gate.Accepts(kCallback, {}), c.admitted) << c.referer.value_or("none");
    }
    // Anything that is no callback is not this gate's business.
    EXPECT_TRUE(m_gate.AdmitRequest("http://ads.example/x", std::nullopt));
    // A callback the gate never saw requested does not count either.
    EXPECT_FALSE(m_gate.Accepts(kCallback, {}));
}

TEST_F(CallbackGateTest, EveryFrameAroundTheCallbackMustBeTrusted) {
    ASSERT_TRUE(m_gate.AdmitRequest(kCallback, kPortalPage));
    EXPECT_TRUE(m_gate.Accepts(kCallback, {"http://portal.example:8080"}));
    EXPECT_FALSE(
        m_gate.Accepts(kCallback, {"http://ads.example:8080", "http://portal.example:8080"}));
    EXPECT_FALSE(m_gate.Accepts(kCallback, {"null"}));
}

TEST_F(CallbackGateTest, ARedirectChainThroughAStrangerEndsNoLogin) {
    // The trusted portal began the chain (its Referer stays on every hop), but a
    // stranger's server answered one of them.
    ASSERT_TRUE(m_gate.AdmitRequest(kCallback, kPortalPage));
    m_gate.NoteRedirect(kCallback, false);
    EXPECT_FALSE(m_gate.Accepts(kCallback, {}));

    const char* other = "http://portal.example:8080/plumo/codeCallback.htm?code=d,e,f";
    ASSERT_TRUE(m_gate.AdmitRequest(other, kPortalPage));
    m_gate.NoteRedirect(other, true);
    EXPECT_TRUE(m_gate.Accepts(other, {}));
}

TEST_F(CallbackGateTest, ATrustedPageThatAStrangerNestsStartsNoLogin) {
    const char* nested = "http://portal.example:8080/qr.htm";
    m_gate.NoteDocument(nested, "http://portal.example:8080",
                        {"http://ads.example:8080", "http://portal.example:8080"});
    EXPECT_FALSE(m_gate.AdmitRequest(kCallback, nested));
    EXPECT_FALSE(m_gate.AdmitRequest(kCallback, "http://portal.example:8080/"));
    // The portal's own pages, with their full address, still may.
    EXPECT_TRUE(m_gate.AdmitRequest("http://portal.example:8080/plumo/codeCallback.htm?code=x",
                                    kPortalPage));
    // A stranger's own documents change nothing.
    CallbackGate gate;
    gate.NoteDocument("http://ads.example:8080/ad", "http://ads.example:8080",
                      {"http://portal.example:8080"});
    EXPECT_TRUE(gate.AdmitRequest(kCallback, "http://portal.example:8080/"));
}

TEST(NavigationRules, WhereThePageMayGo) {
    ScopedEnv trusted("VARNOSK_TRUSTED_HOSTS", "portal.example:8080");
    using V = NavigationVerdict;
    const struct {
        const char* uri;
        bool newWindow;
        bool click;
        NavigationVerdict verdict;
    } cases[] = {
        {kPortalPage, false, false, V::Allow},
        {kPortalPage, false, true, V::Allow},
        {"http://ads.example/", false, false, V::Allow},  // a frame's; the main frame is kept apart
        {"http://ads.example/", false, true, V::OpenInBrowser},
        {"https://ads.example/", false, true, V::OpenInBrowser},
        {"http://portal.example:8080/register.htm", true, true, V::OpenInBrowser},
        {"http://ads.example/", true, true, V::OpenInBrowser},
        {"http://ads.example/", true, false, V::Refuse},
        {kPortalPage, true, false, V::Refuse},
        {"about:blank", false, false, V::Allow},
        {"data:text/html,x", false, false, V::Allow},
        {"about:blank", true, true, V::Refuse},
        {"file:///etc/passwd", false, false, V::Refuse},
        {"file:///etc/passwd", false, true, V::Refuse},
        {"FILE:///etc/passwd", false, false, V::Refuse},
        {"steam://run/1", false, true, V::Refuse},
        {"mailto:a@b.example", false, true, V::Refuse},
        {"javascript:alert(1)", false, false, V::Refuse},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecideNavigation({c.uri, c.newWindow, c.click}), c.verdict)
            << c.uri << " new window " << c.newWindow << " click " << c.click;

    // The start address's own origin shows even where the list leaves it out.
    const char* start = "http://Start.example/url/weiduan.php?gn=vkr";
    for (const char* uri : {kPortalPage, "about:blank", "http://start.example:80/other"})
        EXPECT_TRUE(MayShowInMainFrame(uri, start)) << uri;
    for (const char* uri :
         {"http://ads.example/", "http://portal.example:9/", "https://start.example/",
          "http://start.example:8080/", "file:///etc/passwd", "data:text/html,x",
          "blob:http://portal.example:8080/1", ""})
        EXPECT_FALSE(MayShowInMainFrame(uri, start)) << uri;
    EXPECT_FALSE(MayShowInMainFrame("", ""));
}

}  // namespace
