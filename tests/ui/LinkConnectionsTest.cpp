// The browser dialog's link connections on real pages: which links of a document get
// one, what later documents add, and what DisconnectElementSinks leaves.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "browser/CustomOccManager.h"
#include "browser/webkit/BrowserHost.h"
#include "platform/Utf8.h"
#include "support/HttpServer.h"
#include "support/PortalPaths.h"
#include "support/ScopedEnv.h"
#include "support/XSession.h"
#include "ui/LoginActiveDlg.h"

using namespace testsupport;

namespace {

// The dialog, counting the clicks its connections report.
class CountingDlg : public CLoginActiveDlg {
public:
    CountingDlg() : CLoginActiveDlg(nullptr) {}
    void OnElementClick(const ElementEvent& e) override {
        clicks.push_back(platform::ToUtf8(e.href));
        CLoginActiveDlg::OnElementClick(e);
    }
    void OnDocumentComplete(std::u16string_view url) override {
        documents.push_back(platform::ToUtf8(url));
        CLoginActiveDlg::OnDocumentComplete(url);
    }
    std::vector<std::string> clicks;
    std::vector<std::string> documents;
};

std::string Html(const std::string& body) {
    return "<!DOCTYPE html><html><body>" + body + "</body></html>";
}

class LinkConnections : public testing::Test {
protected:
    LinkConnections() : portal("VARNOSK_PORTAL_HOST", server.HostPort().c_str()) {}

    void SetUp() override {
        EnsureGtk();
        static CCustomOccManager manager;
        AfxEnableControlContainer(&manager);
    }
    std::u16string Key(const std::string& path) { return platform::FromUtf8(server.Url(path)); }
    std::set<std::u16string> Keys() {
        std::set<std::u16string> keys;
        for (const auto& [key, record] : dlg.m_connections) keys.insert(key);
        return keys;
    }
    bool Completed(const std::string& path) {
        return std::find(dlg.documents.begin(), dlg.documents.end(), server.Url(path)) !=
               dlg.documents.end();
    }
    void PageScript(const std::string& script) {
        webkit_web_view_evaluate_javascript(ViewOf(dlg.m_browser), script.c_str(), -1, nullptr,
                                            nullptr, nullptr, nullptr, nullptr);
    }

    HttpServer server;
    ScopedEnv portal;
    CountingDlg dlg;
};

TEST_F(LinkConnections, EachAddressOnceFirstLinkWinsAcrossDocumentsUntilDisconnected) {
    server.Serve(testsupport::kPortalPage,
                 Html("<a href='/x'>x</a><a href='/x'>x again</a><a>no address</a><a>none</a>"
                      "<a href='/Y'>Y</a><a id=y href='/y'>y</a><iframe src='/framed'></iframe>"),
                 "text/html");
    server.Serve("/framed", Html("<a href='/inframe'>in a frame</a>"), "text/html");
    server.Serve("/y", Html("<a href='/x'>x</a><a id=z href='/z'>z</a>"), "text/html");
    server.Serve("/z", Html("<a href='/x'>x</a>"), "text/html");
    server.Serve("/blank", Html("<a href='/w'>w</a>"), "text/html");
    server.Serve("/plain", "<a href='/v'>v</a>", "text/plain");

    ASSERT_TRUE(dlg.Create(CLoginActiveDlg::IDD, nullptr));
    const std::set<std::u16string> first{Key("/x"), u"", Key("/Y"), Key("/y")};
    ASSERT_TRUE(PumpUntil([&] { return Keys() == first; }, 15s));
    // The frame finishing walks the page's links again: nothing is connected twice.
    ASSERT_TRUE(PumpUntil([&] { return Completed(testsupport::kPortalPageAddress); }));
    Pump(300ms);
    EXPECT_EQ(Keys(), first);
    EXPECT_EQ(dlg.m_connections.at(Key("/x")).pSource.index, 0u);
    EXPECT_EQ(dlg.m_connections.at(u"").pSource.index, 2u);
    EXPECT_EQ(dlg.m_connections.at(Key("/y")).pSource.index, 5u);
    const std::string firstDocument = dlg.m_connections.at(Key("/x")).pSource.document;

    // A click reaches the dialog and the page follows the link as usual; the next page
    // adds only its new address.
    PageScript("document.getElementById('y').click();");
    ASSERT_TRUE(PumpUntil([&] { return dlg.m_connections.contains(Key("/z")); }));
    EXPECT_EQ(dlg.clicks, std::vector<std::string>{server.Url("/y")});
    EXPECT_EQ(dlg.m_connections.size(), 5u);
    EXPECT_EQ(dlg.m_connections.at(Key("/x")).pSource.document, firstDocument);
    EXPECT_NE(dlg.m_connections.at(Key("/z")).pSource.document, firstDocument);

    // Disconnected: the table is empty and the page's links report nothing any more.
    dlg.DisconnectElementSinks();
    EXPECT_TRUE(dlg.m_connections.empty());
    PageScript("document.getElementById('z').click();");
    ASSERT_TRUE(PumpUntil([&] { return Completed("/z"); }));
    EXPECT_EQ(dlg.clicks.size(), 1u);
    // The table grows again from the next document on.
    ASSERT_TRUE(PumpUntil([&] { return Keys() == std::set<std::u16string>{Key("/x")}; }));

    // An address with about:blank in it, and a document that is not HTML, connect
    // nothing.
    dlg.m_browser.Navigate(platform::FromUtf8(server.Url("/blank?next=about:blank")));
    ASSERT_TRUE(PumpUntil([&] { return Completed("/blank?next=about:blank"); }));
    dlg.m_browser.Navigate(platform::FromUtf8(server.Url("/plain")));
    ASSERT_TRUE(PumpUntil([&] { return Completed("/plain"); }));
    Pump(300ms);
    EXPECT_EQ(Keys(), std::set<std::u16string>{Key("/x")});
}

}  // namespace
