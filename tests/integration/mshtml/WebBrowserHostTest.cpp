// The real WebBrowser control in our container, against local servers: what the rules
// let through is requested, what they refuse never is. Wine here has the control but no
// HTML engine, so nothing past the request (documents, scripts) is looked at.

#include "browser/mshtml/WebBrowserHost.h"

#include <ole2.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "support/HttpServer.h"
#include "support/ScopedEnv.h"

namespace {

using namespace std::chrono_literals;

std::u16string Wide(const std::string& text) {
    return {text.begin(), text.end()};
}

// Runs the thread's messages until done() or the time is up; done()'s last answer.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

class WebBrowserHostTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        m_window = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300,
                                   nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(m_window, nullptr);
        m_host = std::make_unique<mshtml::WebBrowserHost>();
        if (!m_host->Create(m_window, nullptr)) GTEST_SKIP() << "no WebBrowser control here";
        m_host->SetStartAddress(Wide(m_portal.Url("/start")));
    }
    void TearDown() override {
        m_host.reset();  // the control goes before COM does
        if (m_window) DestroyWindow(m_window);
        OleUninitialize();
    }

    testsupport::HttpServer m_portal;
    testsupport::HttpServer m_stranger;
    testsupport::ScopedEnv m_trusted{"VARNOSK_TRUSTED_HOSTS", m_portal.HostPort().c_str()};
    HWND m_window = nullptr;
    std::unique_ptr<mshtml::WebBrowserHost> m_host;
};

TEST_F(WebBrowserHostTest, TheStartAddressIsRequestedAndAStrangersPageNeverIs) {
    m_portal.Serve("/start", "<html></html>", "text/html");
    m_host->Navigate(Wide(m_portal.Url("/start")));
    EXPECT_TRUE(PumpUntil([&] { return m_portal.RequestCount("/start") > 0; }));

    // Refused in BeforeNavigate2; the next navigation shows the refusal was decided.
    m_host->Navigate(Wide(m_stranger.Url("/elsewhere")));
    m_host->Navigate(Wide(m_portal.Url("/start?again")));
    EXPECT_TRUE(PumpUntil([&] { return m_portal.RequestCount("/start") > 1; }));
    PumpUntil([] { return false; }, 300ms);
    EXPECT_EQ(m_stranger.TotalRequests(), 0);
    // Nor does a local file load, nor a scheme the launcher does not know.
    m_host->Navigate(u"file:///C:/windows/win.ini");
    m_host->Navigate(u"ms-settings:privacy");
    PumpUntil([] { return false; }, 300ms);
    EXPECT_EQ(m_stranger.TotalRequests(), 0);
}

}  // namespace
