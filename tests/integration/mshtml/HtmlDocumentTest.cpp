// The top-level document of the WebBrowser control as the link walk reaches it: every call
// is answered on a later turn of the loop, in the walk's terms, and a document whose
// host has gone never answers.

#include "browser/HtmlDocument.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "browser/mshtml/DocumentLinks.h"
#include "platform/MessageLoop.h"

namespace {

using mshtml::DocumentLinks;

// Plays the links of the control's document. List gives whatever the test put in listed, and an
// unset listed stands for a document without links; Connect and Disconnect keep their last
// arguments for the checks after the loop has run.
struct FakeLinks final : DocumentLinks {
    std::optional<Listed> List() override { return listed; }
    std::vector<bool> Connect(const std::string& document,
                              const std::vector<Planned>& plan) override {
        connectedIn = document;
        connected = plan;
        // One answer per planned link, so a plan of two comes back as {true, true}.
        return std::vector<bool>(plan.size(), true);
    }
    void Disconnect(const std::vector<std::uint32_t>& cookies) override { disconnected = cookies; }
    std::optional<Listed> listed;
    std::string connectedIn;
    std::vector<Planned> connected;
    std::vector<std::uint32_t> disconnected;
};

// Lets the loop run everything posted so far.
void RunPosted() {
    platform::ModalLoop loop;
    platform::Post([&] { loop.Quit(); });
    loop.Run();
}

TEST(MshtmlHtmlDocument, AnswersOnALaterTurnInTheWalksTerms) {
    const auto links = std::make_shared<FakeLinks>();
    links->listed = DocumentLinks::Listed{"7", {u"http://a/", u""}};
    const HtmlDocument document = mshtml::DocumentOver(links);

    std::optional<HtmlDocument::Links> listed;
    bool answered = false;
    document.ListLinks([&](std::optional<HtmlDocument::Links> l) {
        answered = true;
        listed = std::move(l);
    });
    // ListLinks has returned but the loop has not turned, so an answer seen here would have been
    // given inside the call itself.
    EXPECT_FALSE(answered);
    std::vector<bool> made;
    // The plan names index 1 before index 0, so the checks on connected[1] also show that its
    // order is kept.
    document.ConnectLinks("7", {{1, 40, u""}, {0, 41, u"http://a/"}},
                          [&](std::vector<bool> m) { made = std::move(m); });
    document.DisconnectLinks({40});
    RunPosted();

    ASSERT_TRUE(answered && listed);
    EXPECT_EQ(listed->document, "7");
    EXPECT_EQ(listed->hrefs, (std::vector<std::u16string>{u"http://a/", u""}));
    EXPECT_EQ(made, (std::vector<bool>{true, true}));
    EXPECT_EQ(links->connectedIn, "7");
    ASSERT_EQ(links->connected.size(), 2u);
    EXPECT_EQ(links->connected[1].index, 0u);
    EXPECT_EQ(links->connected[1].cookie, 41u);
    EXPECT_EQ(links->connected[1].href, u"http://a/");
    EXPECT_EQ(links->disconnected, (std::vector<std::uint32_t>{40}));
}

TEST(MshtmlHtmlDocument, ADocumentWithoutLinksSaysSoAndOneWhoseHostWentSaysNothing) {
    auto links = std::make_shared<FakeLinks>();
    const HtmlDocument document = mshtml::DocumentOver(links);
    int answers = 0;
    // Starts with a value, so that finding none at the end can only be the callback's doing.
    std::optional<HtmlDocument::Links> listed{HtmlDocument::Links{}};
    document.ListLinks([&](std::optional<HtmlDocument::Links> l) {
        ++answers;
        listed = std::move(l);
    });
    RunPosted();
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(listed.has_value());

    document.ListLinks([&](std::optional<HtmlDocument::Links>) { ++answers; });
    document.ConnectLinks("1", {{0, 1, u"x"}}, [&](std::vector<bool>) { ++answers; });
    // This must release the last owner: if document or a queued call kept the links alive, both
    // callbacks would still run and answers would reach 3.
    links.reset();  // the host went before the loop turned
    RunPosted();
    EXPECT_EQ(answers, 1);
}

}  // namespace
