// The WebBrowser control in our container, under Wine (which has no HTML engine here: the
// control starts its requests and reports BeforeNavigate2, nothing is rendered). What
// the rules refuse is cancelled before it is asked for.
#include "browser/mshtml/WebBrowserHost.h"

#include <windows.h>
// IDocHostUIHandler
#include <mshtmhst.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "platform/Utf8.h"
#include "support/HttpServer.h"
#include "support/ScopedEnv.h"
#include "support/win32/WineDesktop.h"

namespace {

using testsupport::Pump;
using testsupport::PumpUntil;

TEST(WebBrowserHost, ThePortalIsRequestedAndWhatTheRulesRefuseIsNever) {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    testsupport::HttpServer portal;
    testsupport::HttpServer stranger;
    portal.Serve("/portal", "<html><body>portal</body></html>", "text/html");
    stranger.Serve("/page", "<html><body>elsewhere</body></html>", "text/html");
    const testsupport::ScopedEnv portalHost("VARNOSK_PORTAL_HOST", portal.HostPort().c_str());
    const testsupport::ScopedEnv trusted("VARNOSK_TRUSTED_HOSTS", nullptr);

    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(parent, nullptr);
    std::vector<std::pair<std::u16string, bool>> asked;
    {
        mshtml::WebBrowserHost host;
        host.SetBeforeNavigateObserver(
            [&](const std::u16string& url, bool cancelled) { asked.emplace_back(url, cancelled); });
        host.SetStartAddress(platform::FromUtf8(portal.Url("/portal")));
        ASSERT_TRUE(host.Create(parent, nullptr));

        // The page's host, as the control asks its client site for it.
        IOleObject* object = nullptr;
        ASSERT_TRUE(SUCCEEDED(
            host.Browser()->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object))));
        IOleClientSite* site = nullptr;
        object->GetClientSite(&site);
        object->Release();
        ASSERT_NE(site, nullptr);
        IDocHostUIHandler* ui = nullptr;
        ASSERT_TRUE(
            SUCCEEDED(site->QueryInterface(IID_IDocHostUIHandler, reinterpret_cast<void**>(&ui))));
        site->Release();
        DOCHOSTUIINFO info{};
        info.cbSize = sizeof info;
        ASSERT_EQ(ui->GetHostInfo(&info), S_OK);
        EXPECT_EQ(info.dwFlags & (DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO),
                  static_cast<DWORD>(DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO));
        POINT at{10, 10};
        EXPECT_EQ(ui->ShowContextMenu(0, &at, nullptr, nullptr), S_OK);  // shown: none
        ui->Release();

        const std::u16string portalUrl = platform::FromUtf8(portal.Url("/portal"));
        ASSERT_TRUE(host.Navigate(portalUrl));
        EXPECT_TRUE(PumpUntil([&] { return portal.RequestCount("/portal") > 0; },
                              std::chrono::seconds(15)));

        // Another host in the main frame, a local file, a scheme the launcher does not
        // know: refused before any request.
        const std::u16string elsewhere =
            platform::FromUtf8("http://localhost:" + std::to_string(stranger.Port()) + "/page");
        host.Navigate(elsewhere);
        host.Navigate(u"file:///C:/windows/win.ini");
        host.Navigate(u"ms-settings:privacy");
        Pump(std::chrono::milliseconds(1500));
        EXPECT_EQ(stranger.TotalRequests(), 0);

        const auto cancelled = [&](const std::u16string& url) {
            for (const auto& [seen, refused] : asked)
                if (seen == url) return refused;
            return false;
        };
        ASSERT_EQ(asked.size(), 4u);
        EXPECT_EQ(asked.front(), std::make_pair(portalUrl, false));
        EXPECT_TRUE(cancelled(elsewhere));
        // Wine reports the file as its DOS path; refused all the same.
        EXPECT_TRUE(asked[2].second) << platform::ToUtf8(asked[2].first);
        EXPECT_TRUE(cancelled(u"ms-settings:privacy"));
    }
    DestroyWindow(parent);
    OleUninitialize();
}

}  // namespace
