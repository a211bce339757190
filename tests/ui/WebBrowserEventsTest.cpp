// The hosted browser in this process against a local server: the events it reports for
// the page and its frames, what page scripts can and cannot do to them, and the host's
// set-up of every browser.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/CustomOccManager.h"
#include "browser/ImpIDispatch.h"
#include "browser/WebBrowser2.h"
#include "browser/webkit/BrowserHost.h"
#include "platform/Utf8.h"
#include "platform/Window.h"
#include "support/HttpServer.h"
#include "support/ScopedEnv.h"
#include "support/XSession.h"

using namespace testsupport;

namespace {

// Records every event as "kind url".
class Recorder : public DWebBrowserEvents2, public HTMLElementEvents2 {
public:
    // Each override adds one string to the shared list in order of arrival, so tests can compare
    // the positions of events as well as their presence.
    void OnBeforeNavigate2(std::u16string_view url) override { Add("before", url); }
    void OnNavigateComplete2(std::u16string_view url) override { Add("navigate", url); }
    void OnDocumentComplete(std::u16string_view url) override { Add("document", url); }
    void OnElementClick(const ElementEvent& e) override { Add("click", e.href); }
    // Matches the whole string, so the URL must be spelled exactly as the browser reports it.
    bool Has(const std::string& event) const {
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    // Matches by prefix: rfind with position 0 can succeed only at the start of the string.
    // "click" therefore counts clicks on any address, and a path that begins another path would
    // count both.
    int Count(const std::string& prefix) const {
        return static_cast<int>(std::count_if(
            events.begin(), events.end(), [&](const auto& e) { return e.rfind(prefix, 0) == 0; }));
    }
    std::vector<std::string> events;

private:
    void Add(const char* kind, std::u16string_view url) {
        events.push_back(std::string(kind) + " " + platform::ToUtf8(url));
    }
};

class Host : public platform::Window {};

// Gives each test its own server, window, browser and event list. A failed ASSERT in SetUp keeps
// the test body from running, so tests can take the browser as created.
class WebBrowserEvents : public testing::Test {
protected:
    void SetUp() override {
        EnsureGtk();
        // Static, so the one manager outlives every fixture. What a test sets on it therefore
        // lasts into the next test unless it is put back.
        static CCustomOccManager manager;
        AfxEnableControlContainer(&manager);
        ASSERT_TRUE(host.CreateEx(platform::WindowKind::AppWindow, nullptr, {100, 100, 800, 600}));
        host.ShowWindow(SW_SHOW);
        ASSERT_TRUE(browser.Create(&host, 1000, {20, 20, 651, 466}, true));
        // One recorder serves as both sinks, so page events and link clicks land in the same
        // ordered list.
        browser.SetEventSink(&events, &events);
    }
    std::string Url(const std::string& path) { return server.Url(path); }
    // Returns once the document event for exactly this address is recorded, or false after 15
    // seconds. The whole history is searched, so loading the same path twice in one test would
    // return at once the second time.
    bool Load(const std::string& path) {
        browser.Navigate(platform::FromUtf8(Url(path)));
        return PumpUntil([&] { return events.Has("document " + Url(path)); }, 15s);
    }
    // The page's title, once the browser has reported one.
    std::string Title() {
        // The result of the wait is dropped: after a timeout the title is still null and becomes
        // "". The wait asks only for some title, so after a second navigation this can still
        // return the earlier page's title.
        PumpUntil([&] { return webkit_web_view_get_title(ViewOf(browser)) != nullptr; });
        const char* title = webkit_web_view_get_title(ViewOf(browser));
        return title != nullptr ? title : "";
    }
    // The top-level document's links, as the link walk gets them.
    std::optional<HtmlDocument::Links> ListLinks() {
        std::optional<HtmlDocument::Links> links;
        // Kept apart from links because an empty optional is itself a possible answer and cannot
        // show whether the callback has run.
        bool listed = false;
        browser.GetDocument().ListLinks([&](std::optional<HtmlDocument::Links> l) {
            links = std::move(l);
            listed = true;
        });
        EXPECT_TRUE(PumpUntil([&] { return listed; }));
        return links;
    }
    // Runs a script in the page's own world.
    void PageScript(const std::string& script) {
        // A length of -1 means the script ends at its NUL, and the null world name selects the
        // page's own world. With no callback nothing reports completion, so callers pump until
        // they see the script's effect.
        webkit_web_view_evaluate_javascript(ViewOf(browser), script.c_str(), -1, nullptr, nullptr,
                                            nullptr, nullptr, nullptr);
    }

    // Must be declared before trusted, whose initialiser asks the server for its host and port.
    HttpServer server;
    // The main frame stays on trusted hosts.
    ScopedEnv trusted{"VARNOSK_TRUSTED_HOSTS", server.HostPort().c_str()};
    Host host;
    CWebBrowser2 browser;
    Recorder events;
};

TEST_F(WebBrowserEvents, PageAndFramesReportNavigationAndDocuments) {
    server.Serve("/top", "<html><body><iframe src='/inner'></iframe></body></html>", "text/html");
    server.Serve("/inner", "<html><body><iframe src='/deep'></iframe></body></html>", "text/html");
    server.Serve("/deep", "<html><body>deep</body></html>", "text/html");
    ASSERT_TRUE(Load("/top"));
    for (const char* path : {"/top", "/inner", "/deep"}) {
        SCOPED_TRACE(path);
        // None of the three paths begins another, so the prefix count is exact here.
        EXPECT_EQ(events.Count("navigate " + Url(path)), 1);
        EXPECT_EQ(events.Count("document " + Url(path)), 1);
        EXPECT_TRUE(events.Has("before " + Url(path)));
    }
    // Each frame's document completes before the page's own.
    const auto at = [&](const std::string& e) {
        // Gives an event's position in the list. A missing event would give the list's size, but
        // the loop above has already checked that these are present.
        return std::find(events.events.begin(), events.events.end(), e) - events.events.begin();
    };
    EXPECT_LT(at("document " + Url("/deep")), at("document " + Url("/top")));
    // Navigation runs the other way, from the outside in: the page has to be committed before its
    // markup can start a frame.
    EXPECT_LT(at("navigate " + Url("/top")), at("navigate " + Url("/inner")));
}

TEST_F(WebBrowserEvents, PageScriptsCannotForgeReports) {
    // Each attempt has its own try, because touching a missing object throws and would otherwise
    // stop the later attempts and the title. The title stays 'sealed' only if neither handler is
    // visible and varnoskLinks.list() throws. The script is inline, so it has run by the time the
    // document completes.
    server.Serve(
        "/page",
        "<html><body><script>"
        "const h = window.webkit && window.webkit.messageHandlers;"
        "let verdict = (h && (h.varnoskFrame || h.varnoskLink)) ? 'reachable' : 'sealed';"
        "try { h.varnoskFrame.postMessage({event: 'navigate', url: 'http://evil/'}); } catch (e) {}"
        "try { h.varnoskLink.postMessage({cookie: 1, href: 'http://evil/'}); } catch (e) {}"
        "try { varnoskLinks.list(); verdict = 'helper'; } catch (e) {}"
        "document.title = verdict;"
        "</script></body></html>",
        "text/html");
    ASSERT_TRUE(Load("/page"));
    EXPECT_EQ(Title(), "sealed");
    EXPECT_EQ(events.Count("navigate http://evil"), 0);
    // The bare prefix catches a forged click whatever address it carries.
    EXPECT_EQ(events.Count("click"), 0);
}

TEST_F(WebBrowserEvents, DocumentListsLinksAndConnectedClicksReachTheHost) {
    // The markup mixes the cases the list must tell apart: two links to one address, a link
    // without href, an SVG link, a link inside a frame, and a path with a capital letter.
    server.Serve("/links",
                 "<html><body><a id=a href='/x'>x</a><a href='/x'>x</a><a>none</a>"
                 "<svg><a href='/svg'><text>s</text></a></svg>"
                 "<iframe src='/framed'></iframe><a id=b href='/Y'>Y</a></body></html>",
                 "text/html");
    server.Serve("/framed", "<html><body><a href='/inframe'>f</a></body></html>", "text/html");
    server.Serve("/x", "<html><body>x</body></html>", "text/html");
    ASSERT_TRUE(Load("/links"));

    const std::optional<HtmlDocument::Links> links = ListLinks();
    ASSERT_TRUE(links);
    // Top-level HTML links only, in document order, the one without href as "".
    const std::vector<std::u16string> expected{platform::FromUtf8(Url("/x")),
                                               platform::FromUtf8(Url("/x")), u"",
                                               platform::FromUtf8(Url("/Y"))};
    // Four entries remain: the repeated address is kept twice, the capital in /Y survives, and the
    // SVG and framed links are left out.
    EXPECT_EQ(links->hrefs, expected);

    std::vector<bool> made;
    // The first request fits the link with id b, at index 3 counting from 0 and with the text Y.
    // The second asks for index 9, past the four listed, and must be refused without spoiling the
    // first. The document from the listing goes along with the requests.
    browser.GetDocument().ConnectLinks(links->document, {{3, 7, u"Y"}, {9, 8, u"none"}},
                                       [&](std::vector<bool> m) { made = std::move(m); });
    // The vector stays empty until the callback delivers one answer for each of the two requests.
    ASSERT_TRUE(PumpUntil([&] { return !made.empty(); }));
    EXPECT_EQ(made, (std::vector<bool>{true, false}));

    // A connected link reports its click; the page's own handling goes on.
    PageScript(
        "document.getElementById('b').addEventListener('click', e => e.preventDefault());"
        "document.getElementById('b').click();");
    // The page's preventDefault keeps the browser from leaving for /Y, so the document with link a
    // is still there for the next click.
    ASSERT_TRUE(PumpUntil([&] { return events.Has("click " + Url("/Y")); }));
    // An unconnected one does not, and the page follows it as usual.
    PageScript("document.getElementById('a').click();");
    ASSERT_TRUE(PumpUntil([&] { return events.Has("document " + Url("/x")); }));
    // Checked only after /x has loaded, when the click on link a has had its full effect, so the
    // one click counted is the one on link b.
    EXPECT_EQ(events.Count("click"), 1);
}

TEST_F(WebBrowserEvents, ADocumentThatIsNotHtmlListsNoLinks) {
    server.Serve("/text", "<a href='/x'>not a link</a>", "text/plain");
    ASSERT_TRUE(Load("/text"));
    const std::optional<HtmlDocument::Links> links = ListLinks();
    // Either answer will do: no list at all, or an empty one. As plain text, the markup in the
    // body must not turn into a link.
    EXPECT_TRUE(!links || links->hrefs.empty());
}

TEST_F(WebBrowserEvents, EveryHostedBrowserHasTheHostsExternalObject) {
    CImpIDispatch external;
    // Set after SetUp has created the browser but before the page loads, so the object has to
    // reach a browser that already exists.
    AfxGetControlContainer()->SetExternal(&external);
    ScopedEnv trusted("VARNOSK_TRUSTED_HOSTS", server.HostPort().c_str());
    server.Serve("/probe",
                 "<html><body><script>document.title = window.external.xxyyzz;</script>"
                 "</body></html>",
                 "text/html");
    ASSERT_TRUE(Load("/probe"));
    EXPECT_EQ(Title(), "Wibble");
    // The manager outlives this test and the object does not, so the pointer is taken back before
    // the object goes out of scope.
    AfxGetControlContainer()->SetExternal(nullptr);
}

TEST_F(WebBrowserEvents, AnUnreachablePortalGivesAnErrorPageThatCanTryAgain) {
    std::uint16_t port = 0;
    {
        // The server takes a port and gives it up at the end of this scope. That leaves an address
        // where nothing listens, and a port number the later server can take over.
        HttpServer gone;
        port = gone.Port();
    }
    // A quote in the address must not end the error page's script.
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/page?a='\"</script>";
    // Replaces the fixture's value for this test, since the address used here is on another port
    // than the fixture's server.
    ScopedEnv portal("VARNOSK_TRUSTED_HOSTS", ("127.0.0.1:" + std::to_string(port)).c_str());
    browser.Navigate(platform::FromUtf8(url));
    // Compares the value on each turn, because Title() is content with whatever title comes first.
    ASSERT_TRUE(PumpUntil([&] { return Title() == "无法连接"; }, 15s));

    HttpServer back(port);
    back.Serve("/page", "<html><head><title>back</title></head></html>", "text/html");
    PageScript("document.getElementById('retry').click();");
    EXPECT_TRUE(PumpUntil([&] { return Title() == "back"; }, 15s));
    // One click on the retry button must make a single request.
    EXPECT_EQ(back.RequestCount("/page"), 1);
}

}  // namespace
