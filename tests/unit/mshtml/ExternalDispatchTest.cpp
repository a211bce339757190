// window.external on Windows: which callers the scripting object answers, and what
// the control's site answers about the page's look and reach.

// The program's automation terms first, as in the code under test.
#include "browser/mshtml/ExternalDispatch.h"

#include <mshtmhst.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "browser/mshtml/ComPtr.h"
#include "browser/mshtml/ControlSite.h"
#include "support/ScopedEnv.h"

namespace {

using mshtml::ComPtr;
using mshtml::ExternalDispatch;

struct Tickets final : AppLoginSink {
    void OnAppLogin(std::u16string json) override { received.push_back(std::move(json)); }
    std::vector<std::u16string> received;
};

// A caller that can tell nothing about itself.
struct SilentCaller final : IServiceProvider {
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryService(REFGUID, REFIID, void** ppv) override {
        ++asked;
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    int asked = 0;
};

class ExternalDispatchTest : public testing::Test {
protected:
    ExternalDispatchTest() { m_impl.m_pOwner = &m_tickets; }

    // An external whose callers' frames show address (nothing: unknown).
    ComPtr<ExternalDispatch> Over(std::optional<std::string> address) {
        return ComPtr<ExternalDispatch>::Adopt(
            new ExternalDispatch(m_impl, [address](IServiceProvider*) { return address; }));
    }

    DISPID Id(ExternalDispatch& external, const wchar_t* name) {
        DISPID id = 0;
        BSTR text = SysAllocString(name);
        external.GetDispID(text, fdexNameCaseSensitive, &id);
        SysFreeString(text);
        return id;
    }

    HRESULT AppLogin(ExternalDispatch& external, const wchar_t* ticket) {
        VARIANT arg;
        arg.vt = VT_BSTR;
        arg.bstrVal = SysAllocString(ticket);
        DISPPARAMS params{&arg, nullptr, 1, 0};
        const HRESULT hr = external.InvokeEx(Id(external, L"AppLogin"), LOCALE_USER_DEFAULT,
                                             DISPATCH_METHOD, &params, nullptr, nullptr, &m_caller);
        VariantClear(&arg);
        return hr;
    }

    testsupport::ScopedEnv m_trusted{"VARNOSK_TRUSTED_HOSTS", "portal.example:8080"};
    Tickets m_tickets;
    CImpIDispatch m_impl;
    SilentCaller m_caller;
};

TEST_F(ExternalDispatchTest, ATrustedFramesCallsReachTheScriptingObject) {
    const auto external = Over("http://portal.example:8080/login.php");
    EXPECT_EQ(AppLogin(*external.Get(), L"{\"t\":1}"), S_OK);
    EXPECT_EQ(m_tickets.received, (std::vector<std::u16string>{u"{\"t\":1}"}));

    VARIANT value;
    DISPPARAMS none{};
    ASSERT_EQ(external->InvokeEx(Id(*external.Get(), L"xxyyzz"), LOCALE_USER_DEFAULT,
                                 DISPATCH_PROPERTYGET, &none, &value, nullptr, &m_caller),
              S_OK);
    ASSERT_EQ(value.vt, VT_BSTR);
    EXPECT_EQ(std::wstring(value.bstrVal, SysStringLen(value.bstrVal)), L"Wibble");
    VariantClear(&value);
}

TEST_F(ExternalDispatchTest, CallersFromOtherFramesOrUnknownOnesAreRefused) {
    for (const std::optional<std::string>& caller :
         {std::optional<std::string>("http://ads.example/"),
          std::optional<std::string>("about:blank"),
          std::optional<std::string>("http://portal.example:8080@ads.example/"),
          std::optional<std::string>()}) {
        const auto external = Over(caller);
        EXPECT_EQ(AppLogin(*external.Get(), L"{}"), DISP_E_MEMBERNOTFOUND) << caller.value_or("-");
    }
    // Without InvokeEx the control names no caller at all.
    const auto external = Over("http://portal.example:8080/");
    DISPPARAMS none{};
    EXPECT_EQ(external->Invoke(Id(*external.Get(), L"AppLogin"), IID_NULL, LOCALE_USER_DEFAULT,
                               DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_TRUE(m_tickets.received.empty());
}

TEST_F(ExternalDispatchTest, TheCallersFrameIsAskedOfTheControlAndNoAnswerIsNoCaller) {
    EXPECT_EQ(mshtml::CallerFrameAddress(nullptr), std::nullopt);
    EXPECT_EQ(mshtml::CallerFrameAddress(&m_caller), std::nullopt);
    EXPECT_EQ(m_caller.asked, 1);
    const auto external =
        ComPtr<ExternalDispatch>::Adopt(new ExternalDispatch(m_impl));  // the real lookup
    EXPECT_EQ(AppLogin(*external.Get(), L"{}"), DISP_E_MEMBERNOTFOUND);
    EXPECT_TRUE(m_tickets.received.empty());
}

TEST_F(ExternalDispatchTest, NamesAreTheScriptingObjectsOwn) {
    const auto external = Over(std::nullopt);
    EXPECT_EQ(Id(*external.Get(), L"AppLogin"), CImpIDispatch::DISPID_APPLOGIN);
    EXPECT_EQ(Id(*external.Get(), L"\xFF21\xFF50\xFF50Login"), CImpIDispatch::DISPID_APPLOGIN);
    EXPECT_EQ(Id(*external.Get(), L"nothing"), DISPID_UNKNOWN);
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"xxyyzz"), const_cast<LPOLESTR>(L"zz")};
    DISPID ids[2] = {};
    EXPECT_EQ(external->GetIDsOfNames(IID_NULL, names, 2, LOCALE_USER_DEFAULT, ids),
              DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], CImpIDispatch::DISPID_XXYYZZ);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);
    ComPtr<IDispatchEx> ex;
    EXPECT_EQ(external->QueryInterface(__uuidof(IDispatchEx), reinterpret_cast<void**>(ex.Out())),
              S_OK);
}

TEST_F(ExternalDispatchTest, TheSitesUiHandlerHidesTheMenuBordersAndScrollBarsAndGivesTheExternal) {
    const auto external = Over(std::nullopt);
    const auto site =
        ComPtr<mshtml::ControlSite>::Adopt(new mshtml::ControlSite(nullptr, external.Get()));
    ComPtr<IDocHostUIHandler> handler;
    ASSERT_EQ(site->QueryInterface(IID_IDocHostUIHandler, reinterpret_cast<void**>(handler.Out())),
              S_OK);

    DOCHOSTUIINFO info{};
    info.cbSize = sizeof info;
    info.dwFlags = DOCHOSTUIFLAG_DIALOG;
    info.dwDoubleClick = DOCHOSTUIDBLCLK_SHOWCODE;
    ASSERT_EQ(handler->GetHostInfo(&info), S_OK);
    EXPECT_EQ(info.dwFlags, DWORD(DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO));
    EXPECT_EQ(info.dwDoubleClick, DWORD(DOCHOSTUIDBLCLK_DEFAULT));
    // The control's own drop target and addresses stay: nothing is written.
    IDropTarget* target = reinterpret_cast<IDropTarget*>(1);
    EXPECT_EQ(handler->GetDropTarget(nullptr, &target), E_NOTIMPL);
    EXPECT_EQ(target, reinterpret_cast<IDropTarget*>(1));
    EXPECT_EQ(handler->TranslateAccelerator(nullptr, nullptr, 0), S_FALSE);
    POINT at{1, 1};
    EXPECT_EQ(handler->ShowContextMenu(CONTEXT_MENU_DEFAULT, &at, nullptr, nullptr), S_OK);

    ComPtr<IDispatch> given;
    ASSERT_EQ(handler->GetExternal(given.Out()), S_OK);
    EXPECT_EQ(static_cast<void*>(given.Get()),
              static_cast<void*>(static_cast<IDispatchEx*>(external.Get())));
    // The handler is a part of the site: the same object answers for both.
    ComPtr<IOleClientSite> back;
    EXPECT_EQ(handler->QueryInterface(IID_IOleClientSite, reinterpret_cast<void**>(back.Out())),
              S_OK);
    EXPECT_EQ(back.Get(), static_cast<IOleClientSite*>(site.Get()));

    const auto bare = ComPtr<mshtml::ControlSite>::Adopt(new mshtml::ControlSite(nullptr, nullptr));
    ComPtr<IDocHostUIHandler> bareHandler;
    bare->QueryInterface(IID_IDocHostUIHandler, reinterpret_cast<void**>(bareHandler.Out()));
    IDispatch* none = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(bareHandler->GetExternal(&none), S_FALSE);
    EXPECT_EQ(none, nullptr);
}

}  // namespace
