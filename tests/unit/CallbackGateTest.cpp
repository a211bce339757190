// Which code callbacks count, and which navigations the view may make, with the
// trusted portal at portal.example:8080.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "browser/CallbackGate.h"
#include "browser/NavigationRules.h"
#include "browser/PlayerGestures.h"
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

// A trusted page that a stranger holds may change its address to any of its origin's
// (history.pushState, a fragment), so while it lives no document of that origin counts.
TEST_F(CallbackGateTest, WhileAStrangerHoldsATrustedPageNoPageOfItsOriginStartsALogin) {
    const std::vector<std::string> held = {"http://ads.example:8080", "http://portal.example:8080"};
    m_gate.NoteDocument("doc1", "http://portal.example:8080", held);
    for (const char* referer :
         {kPortalPage, "http://portal.example:8080/", "http://portal.example:8080/qr.htm",
          "http://PORTAL.example:8080/x"})
        EXPECT_FALSE(m_gate.AdmitRequest(kCallback, referer)) << referer;
    EXPECT_FALSE(m_gate.Accepts(kCallback, {}));
    // Another trusted origin is not held.
    ScopedEnv two("VARNOSK_TRUSTED_HOSTS", "portal.example:8080,sso.example");
    EXPECT_TRUE(m_gate.AdmitRequest(kCallback, "http://sso.example/done"));
    // Once the held document is gone, the portal's own pages may again.
    m_gate.NoteDocumentGone("doc1");
    const std::string own = std::string(kCallback) + ",own";
    EXPECT_TRUE(m_gate.AdmitRequest(own, kPortalPage));
    EXPECT_TRUE(m_gate.Accepts(own, {}));

    // A new top document ends every frame's document; a void report holds them all.
    m_gate.NoteDocument("doc2", "http://portal.example:8080", held);
    EXPECT_FALSE(m_gate.IsTrustedInitiator(kPortalPage));
    m_gate.NoteTopDocument();
    EXPECT_TRUE(m_gate.IsTrustedInitiator(kPortalPage));
    m_gate.NoteVoidReport();
    EXPECT_FALSE(m_gate.IsTrustedInitiator("http://sso.example/done"));
    m_gate.NoteTopDocument();
    EXPECT_TRUE(m_gate.IsTrustedInitiator(kPortalPage));

    // The stranger's own documents, and trusted pages among trusted frames, hold nothing.
    m_gate.NoteDocument("ad", "http://ads.example:8080", {"http://portal.example:8080"});
    m_gate.NoteDocument("qr", "http://portal.example:8080", {"http://portal.example:8080"});
    EXPECT_TRUE(m_gate.IsTrustedInitiator("http://portal.example:8080/"));
}

// More held documents than the gate keeps: all count as held, never fewer.
TEST_F(CallbackGateTest, TooManyHeldDocumentsHoldEveryOrigin) {
    ScopedEnv two("VARNOSK_TRUSTED_HOSTS", "portal.example:8080,sso.example");
    for (std::size_t i = 0; i <= CallbackGate::kHeldDocuments; ++i)
        m_gate.NoteDocument("d" + std::to_string(i), "http://portal.example:8080",
                            {"http://ads.example:8080"});
    for (std::size_t i = 0; i < CallbackGate::kHeldDocuments; ++i)
        m_gate.NoteDocumentGone("d" + std::to_string(i));
    EXPECT_FALSE(m_gate.IsTrustedInitiator("http://sso.example/"));
}

// What the gate keeps of callback addresses stays small however many a page tries, and
// forgetting only ever forgets an admission.
TEST_F(CallbackGateTest, RemembersOnlyRecentCallbacks) {
    const std::string huge = std::string(kCallback) + std::string(1 << 20, 'x');
    ASSERT_TRUE(m_gate.AdmitRequest(kCallback, kPortalPage));
    m_gate.NoteRedirect(huge, false);
    EXPECT_TRUE(m_gate.Accepts(kCallback, {}));
    EXPECT_FALSE(m_gate.Accepts(huge, {}));
    // A refusal stays a refusal, even when the same address is then admitted.
    EXPECT_TRUE(m_gate.AdmitRequest(huge, kPortalPage));
    EXPECT_FALSE(m_gate.Accepts(huge, {}));
    for (std::size_t i = 0; i < CallbackGate::kRecentCallbacks; ++i)
        m_gate.AdmitRequest(std::string(kCallback) + std::to_string(i), std::nullopt);
    EXPECT_FALSE(m_gate.Accepts(kCallback, {}));
    EXPECT_FALSE(m_gate.Accepts(huge, {}));
}

// A Referer never carries a fragment; the committed address may.
TEST_F(CallbackGateTest, AddressesCompareWithoutFragments) {
    ASSERT_TRUE(m_gate.AdmitRequest(std::string(kCallback) + "#a", kPortalPage));
    EXPECT_TRUE(m_gate.Accepts(std::string(kCallback) + "#b", {}));
    EXPECT_TRUE(m_gate.Accepts(kCallback, {}));
    EXPECT_EQ(WithoutFragment("http://p/x?y#z#w"), "http://p/x?y");
}

// The top moves only by the player's gesture, a trusted document that no stranger holds,
// or the program; what a gesture brings from a stranger is the stranger's until the
// program's own page is back.
TEST_F(CallbackGateTest, WhoMayMoveTheTop) {
    const struct {
        std::optional<std::string> referer;
        bool gesture;
        bool programs;
        bool admitted;
    } cases[] = {
        {std::string(kPortalPage), false, false, true},
        {std::string(kStranger), false, false, false},
        {std::nullopt, false, false, false},
        {std::string("http://u@portal.example:8080/"), false, false, false},
        {std::string(kStranger), true, false, true},
        {std::nullopt, false, true, true},
        {std::string(kStranger), false, true, true},
    };
    for (const auto& c : cases) {
        CallbackGate gate;
        const std::optional<std::string_view> referer =
            c.referer ? std::optional<std::string_view>(*c.referer) : std::nullopt;
        EXPECT_EQ(gate.AdmitTopNavigation(referer, c.gesture, c.programs), c.admitted)
            << c.referer.value_or("none") << " " << c.gesture << " " << c.programs;
    }

    // The player clicked the stranger's link to a trusted forwarder: its forwards are the
    // stranger's, by script or by the player's next click.
    const char* forwarder = "http://portal.example:8080/go?to=/plumo/codeCallback.htm";
    ASSERT_TRUE(m_gate.AdmitTopNavigation(kStranger, true, false));
    m_gate.NoteTopDocument();
    EXPECT_FALSE(m_gate.AdmitTopNavigation(forwarder, false, false));
    EXPECT_FALSE(m_gate.AdmitRequest(kCallback, forwarder));
    ASSERT_TRUE(m_gate.AdmitTopNavigation(forwarder, true, false));
    m_gate.NoteTopDocument();
    EXPECT_FALSE(m_gate.IsTrustedInitiator("http://portal.example:8080/news"));
    // Back at the program's own page, the portal's pages are its own again.
    ASSERT_TRUE(m_gate.AdmitTopNavigation("http://portal.example:8080/news", true, true));
    m_gate.NoteTopDocument();
    EXPECT_TRUE(m_gate.AdmitTopNavigation(kPortalPage, false, false));
    EXPECT_TRUE(m_gate.AdmitRequest(kCallback, kPortalPage));
}

// One press of the player opens one page outside; answers are matched to the gesture or
// the program's load that asked for them, without fragments.
TEST(PlayerGestures, OnePressOnePageOutside) {
    PlayerGestures g;
    EXPECT_FALSE(g.TakeOutsidePage());
    g.NotePress();
    EXPECT_TRUE(g.TakeOutsidePage());
    EXPECT_FALSE(g.TakeOutsidePage());
    g.NotePress();
    g.NotePress();
    EXPECT_TRUE(g.TakeOutsidePage());
    EXPECT_FALSE(g.TakeOutsidePage());

    g.NoteGestureNavigation("http://p/a#x");
    EXPECT_FALSE(g.TakeProgramLoad("http://p/a"));
    EXPECT_TRUE(g.TakeGestureNavigation("http://p/a#y"));
    EXPECT_FALSE(g.TakeGestureNavigation("http://p/a"));
    for (std::size_t i = 0; i <= PlayerGestures::kRecentNavigations; ++i)
        g.NoteProgramLoad("http://p/" + std::to_string(i));
    EXPECT_FALSE(g.TakeProgramLoad("http://p/0"));
    EXPECT_TRUE(g.TakeProgramLoad("http://p/1"));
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
