// How the host reads BeforeNavigate2's arguments, with small fakes of what the control
// passes: its frame's browser object, the address by reference, the Cancel flag.
#include "browser/mshtml/BeforeNavigate.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "browser/CallbackGate.h"
#include "browser/mshtml/HostDecisions.h"
#include "support/ScopedEnv.h"

namespace {

// An object whose identity (its IUnknown) is another's, as COM objects with several
// interfaces have.
class Fake : public IDispatch {
public:
    explicit Fake(IUnknown* identity = nullptr) : m_identity(identity) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        if (riid == IID_IUnknown) {
            *out = m_identity ? m_identity : static_cast<IUnknown*>(this);
            static_cast<IUnknown*>(*out)->AddRef();
            return S_OK;
        }
        if (riid == IID_IDispatch) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override { return --m_refs; }
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                        UINT*) override {
        return E_NOTIMPL;
    }
    ULONG Refs() const { return m_refs; }

private:
    IUnknown* m_identity;
    ULONG m_refs = 1;
};

// The event's seven arguments, right to left as DISPPARAMS holds them.
struct Event {
    explicit Event(IDispatch* browser, const wchar_t* url) : address(SysAllocString(url)) {
        for (VARIANT& v : args) VariantInit(&v);
        V_VT(&urlValue) = VT_BSTR;
        V_BSTR(&urlValue) = address;
        V_VT(&args[6]) = VT_DISPATCH;
        V_DISPATCH(&args[6]) = browser;
        V_VT(&args[5]) = VT_BYREF | VT_VARIANT;
        V_VARIANTREF(&args[5]) = &urlValue;
        V_VT(&args[0]) = VT_BYREF | VT_BOOL;
        V_BOOLREF(&args[0]) = &cancel;
        params.rgvarg = args.data();
        params.cArgs = 7;
    }
    ~Event() { SysFreeString(address); }
    BSTR address;
    VARIANT urlValue{};
    VARIANT_BOOL cancel = VARIANT_FALSE;
    std::array<VARIANT, 7> args{};
    DISPPARAMS params{};
};

TEST(BeforeNavigate2Arguments, AreReadFromWhereTheControlPutsThem) {
    Fake browser;
    Event event(&browser, L"http://127.0.0.1/\u542F");
    const std::optional<BeforeNavigateRequest> request = ReadBeforeNavigate2(event.params);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->url, u"http://127.0.0.1/启");
    EXPECT_EQ(request->browser, &browser);
    *request->cancel = VARIANT_TRUE;
    EXPECT_EQ(event.cancel, VARIANT_TRUE);

    // What the event never sends is not read.
    Event shorter(&browser, L"http://x/");
    shorter.params.cArgs = 6;
    EXPECT_FALSE(ReadBeforeNavigate2(shorter.params).has_value());
    Event noCancel(&browser, L"http://x/");
    V_VT(&noCancel.args[0]) = VT_BOOL;
    EXPECT_FALSE(ReadBeforeNavigate2(noCancel.params).has_value());
    Event notText(&browser, L"http://x/");
    V_VT(&notText.urlValue) = VT_I4;
    EXPECT_FALSE(ReadBeforeNavigate2(notText.params).has_value());
}

TEST(BeforeNavigate2Arguments, TheTopFrameIsToldByIdentityNotByPointer) {
    Fake top;
    Fake sameObject(&top);  // another interface of the top browser
    Fake frame;
    EXPECT_TRUE(IsSameObject(&sameObject, &top));
    EXPECT_FALSE(IsSameObject(&frame, &top));
    EXPECT_FALSE(IsSameObject(nullptr, &top));
    EXPECT_EQ(top.Refs(), 1u);  // what the check took it gave back
    EXPECT_EQ(frame.Refs(), 1u);
}

TEST(BeforeNavigate, TheTopFrameKeepsToWhereTheMainFrameMayShow) {
    const testsupport::ScopedEnv portalHost("VARNOSK_PORTAL_HOST", "127.0.0.1:47110");
    const testsupport::ScopedEnv trusted("VARNOSK_TRUSTED_HOSTS", nullptr);
    const std::string start = "http://127.0.0.1:47110/portal";
    const auto refused = [&](const char* url, bool topLevel) {
        CallbackGate gate;
        return mshtml::DecideBeforeNavigate(gate, {url, topLevel, false, {start}, start}) !=
               mshtml::NavigateAction::Proceed;
    };
    EXPECT_FALSE(refused("http://127.0.0.1:47110/login", true));
    EXPECT_TRUE(refused("http://localhost:47110/", true));
    EXPECT_FALSE(refused("http://ads.example/frame", false));  // a frame
    EXPECT_TRUE(refused("file:///C:/x", false));
    EXPECT_FALSE(refused("about:blank", true));
}

}  // namespace
