// What the WebBrowser control's host lets a page do, from what the control's events
// tell it, with the trusted portal at portal.example:8080.

#include "browser/mshtml/PageJudge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/BrowserEvents.h"
#include "support/ScopedEnv.h"

namespace {

using mshtml::NavigateAction;
using mshtml::PageJudge;

constexpr const char* kStart = "http://portal.example:8080/url/weiduan.php?gn=vkr";
constexpr const char* kPage = "http://portal.example:8080/login.php";
constexpr const char* kCallback = "http://portal.example:8080/plumo/codeCallback.htm?code=a,b,c";
constexpr const char* kStranger = "http://ads.example/banner.html";

// Notes, for every completed navigation, whether it counted as a login.
struct Events final : DWebBrowserEvents2, HTMLElementEvents2 {
    void OnBeforeNavigate2(std::u16string_view) override {}
    void OnNavigateComplete2(std::u16string_view url) override {
        completed.emplace_back(url);
        logins.push_back(judge->IsAcceptedCodeCallback());
    }
    void OnDocumentComplete(std::u16string_view) override {}
    void OnElementClick(const ElementEvent& event) override { clicks.push_back(event.href); }
    PageJudge* judge = nullptr;
    std::vector<std::u16string> completed;
    std::vector<bool> logins;
    std::vector<std::u16string> clicks;
};

class PageJudgeTest : public testing::Test {
protected:
    PageJudgeTest() {
        m_events.judge = &m_judge;
        m_judge.SetEventSinks({&m_events, &m_events});
        m_judge.SetStartAddress(kStart);
    }
    // The top shows kPage; frames: the other documents of the page.
    NavigateAction FromPortal(const char* url, bool topLevel,
                              std::vector<std::string> frames = {}) {
        frames.insert(frames.begin(), kPage);
        return m_judge.BeforeNavigate(url, topLevel, frames);
    }
    bool Completes(const char* url, bool topLevel = true) {
        return m_judge.NavigateComplete(
            std::u16string(url, url + std::char_traits<char>::length(url)), topLevel, {});
    }

    testsupport::ScopedEnv m_trusted{"VARNOSK_TRUSTED_HOSTS", "portal.example:8080"};
    PageJudge m_judge;
    Events m_events;
};

TEST_F(PageJudgeTest, TheStartAddressLoadsAndACallbackThePortalStartsIsALogin) {
    EXPECT_EQ(m_judge.BeforeNavigate(kStart, true, {}), NavigateAction::Proceed);
    EXPECT_TRUE(Completes(kStart));
    EXPECT_EQ(FromPortal(kCallback, true), NavigateAction::Proceed);
    EXPECT_TRUE(Completes(kCallback));
    EXPECT_EQ(m_events.logins, (std::vector<bool>{false, true}));
    EXPECT_FALSE(m_judge.IsAcceptedCodeCallback());  // only while the event runs
}

TEST_F(PageJudgeTest, ACallbackIsRefusedWhileAnyDocumentOfThePageIsAStrangers) {
    // The control does not say which frame asked: a stranger's frame may move the top.
    EXPECT_EQ(FromPortal(kCallback, true, {kStranger}), NavigateAction::Cancel);
    EXPECT_EQ(FromPortal(kCallback, false, {kStranger}), NavigateAction::Cancel);
    // A document whose address could not be read is no one's to trust.
    EXPECT_EQ(FromPortal(kCallback, true, {""}), NavigateAction::Cancel);
    // Nor does a callback count that arrived without being admitted (a redirect).
    EXPECT_TRUE(Completes(kCallback));
    EXPECT_EQ(m_events.logins, (std::vector<bool>{false}));
}

TEST_F(PageJudgeTest, TheTopStaysOnThePortalAndFramesMayShowOthers) {
    EXPECT_EQ(m_judge.BeforeNavigate(kStart, true, {}), NavigateAction::Proceed);
    EXPECT_TRUE(Completes(kStart));
    EXPECT_EQ(FromPortal(kStranger, true), NavigateAction::Cancel);  // a script's way off
    EXPECT_EQ(FromPortal(kStranger, false), NavigateAction::Proceed);
    EXPECT_EQ(FromPortal("file:///C:/Windows/win.ini", false), NavigateAction::Cancel);
    EXPECT_EQ(FromPortal("ms-settings:privacy", true), NavigateAction::Cancel);
    // A redirect that took the top elsewhere is caught when it commits.
    EXPECT_FALSE(Completes(kStranger));
    EXPECT_TRUE(Completes(kStranger, false));
}

TEST_F(PageJudgeTest, APlayersClickOnAStrangersLinkGoesToTheDesktopsBrowserOnce) {
    m_judge.NoteLinkClick(7, u"http://shop.example/");
    EXPECT_EQ(m_events.clicks, (std::vector<std::u16string>{u"http://shop.example/"}));
    EXPECT_EQ(FromPortal("http://shop.example/", true), NavigateAction::CancelAndOpenInBrowser);
    // The click is spent: the same address again is a script's.
    EXPECT_EQ(FromPortal("http://shop.example/", true), NavigateAction::Cancel);
    // A click on one link does not make another navigation the player's.
    m_judge.NoteLinkClick(8, u"http://shop.example/");
    EXPECT_EQ(FromPortal("http://other.example/", true), NavigateAction::Cancel);
}

TEST_F(PageJudgeTest, NewWindowsOpenInTheDesktopsBrowserOnlyOnAClick) {
    EXPECT_EQ(m_judge.NewWindow("http://shop.example/", true),
              NavigateAction::CancelAndOpenInBrowser);
    EXPECT_EQ(m_judge.NewWindow("http://shop.example/", false), NavigateAction::Cancel);
    EXPECT_EQ(m_judge.NewWindow("file:///C:/x.exe", true), NavigateAction::Cancel);
}

TEST_F(PageJudgeTest, TheHostsOwnBlankPageLoadsOnceAndIsNoLogin) {
    EXPECT_EQ(m_judge.BeforeNavigate("about:blank", true, {kStranger}), NavigateAction::Cancel);
    m_judge.ExpectOwnNavigation("about:blank");
    EXPECT_EQ(m_judge.BeforeNavigate("about:blank", true, {kStranger}), NavigateAction::Proceed);
    EXPECT_EQ(m_judge.BeforeNavigate("about:blank", true, {kStranger}), NavigateAction::Cancel);
    // The error page's retry goes to the start address, whoever shows it.
    EXPECT_EQ(m_judge.BeforeNavigate(kStart, true, {"about:blank"}), NavigateAction::Proceed);
}

}  // namespace
