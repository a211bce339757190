// The WebBrowser control's events as it fires them (late-bound, arguments last first,
// strings and Cancel by reference), read back into the host's terms.

#include "browser/mshtml/BrowserEventSink.h"

#include <exdisp.h>
#include <exdispid.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/mshtml/ComPtr.h"

namespace {

using mshtml::BrowserEventSink;
using mshtml::ComPtr;

struct Recorder final : mshtml::BrowserEventHandler {
    bool OnBeforeNavigate2(IDispatch* frame, const std::u16string& url) override {
        frames.push_back(frame);
        calls.push_back(u"before " + url);
        return cancel;
    }
    void OnNavigateComplete2(IDispatch* frame, const std::u16string& url) override {
        frames.push_back(frame);
        calls.push_back(u"complete " + url);
    }
    void OnDocumentComplete(IDispatch* frame, const std::u16string& url) override {
        frames.push_back(frame);
        calls.push_back(u"document " + url);
    }
    bool OnNavigateError(IDispatch* frame, const std::u16string& url, long status) override {
        frames.push_back(frame);
        calls.push_back(u"error " + url + u" " + std::u16string(status == 404 ? u"404" : u"?"));
        return cancel;
    }
    void OnNewWindow3(const std::u16string& url, bool userInited) override {
        calls.push_back(u"window " + url + (userInited ? u" click" : u" script"));
    }
    bool cancel = false;
    std::vector<std::u16string> calls;
    std::vector<IDispatch*> frames;
};

// Arguments as the control builds them: strings inside by-reference variants.
class Arguments {
public:
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;
    explicit Arguments(std::size_t count) : m_args(count), m_inner(count) {
        for (auto& v : m_args) VariantInit(&v);
        for (auto& v : m_inner) VariantInit(&v);
    }
    ~Arguments() {
        for (auto& v : m_inner) VariantClear(&v);
    }
    // index: in the event's parameter order.
    void Text(std::size_t index, const wchar_t* text) {
        VARIANT& inner = m_inner[index];
        inner.vt = VT_BSTR;
        inner.bstrVal = SysAllocString(text);
        Slot(index).vt = VT_BYREF | VT_VARIANT;
        Slot(index).pvarVal = &inner;
    }
    void PlainText(std::size_t index, const wchar_t* text) {
        VARIANT& inner = m_inner[index];
        inner.vt = VT_BSTR;
        inner.bstrVal = SysAllocString(text);
        Slot(index) = inner;
    }
    void Object(std::size_t index, IDispatch* object) {
        Slot(index).vt = VT_DISPATCH;
        Slot(index).pdispVal = object;
    }
    void Long(std::size_t index, long value) {
        Slot(index).vt = VT_I4;
        Slot(index).lVal = value;
    }
    void Cancel(std::size_t index) {
        Slot(index).vt = VT_BYREF | VT_BOOL;
        Slot(index).pboolVal = &m_cancel;
    }
    DISPPARAMS* Params() {
        m_params = {m_args.data(), nullptr, static_cast<UINT>(m_args.size()), 0};
        return &m_params;
    }
    VARIANT_BOOL cancelValue() const { return m_cancel; }

private:
    VARIANT& Slot(std::size_t index) { return m_args[m_args.size() - 1 - index]; }
    std::vector<VARIANT> m_args, m_inner;
    DISPPARAMS m_params{};
    VARIANT_BOOL m_cancel = VARIANT_FALSE;
};

class BrowserEventSinkTest : public testing::Test {
protected:
    HRESULT Fire(DISPID id, Arguments& args) {
        return m_sink->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, args.Params(), nullptr, nullptr,
                              nullptr);
    }
    Recorder m_handler;
    ComPtr<BrowserEventSink> m_sink =
        ComPtr<BrowserEventSink>::Adopt(new BrowserEventSink(m_handler));
    IDispatch* m_frame = reinterpret_cast<IDispatch*>(0x1234);
};

// pDisp, URL, Flags, TargetFrameName, PostData, Headers, Cancel
void FillBeforeNavigate2(Arguments& args, IDispatch* frame, const wchar_t* url) {
    args.Object(0, frame);
    args.Text(1, url);
    args.Text(3, L"");
    args.Text(5, L"");
    args.Cancel(6);
}

TEST_F(BrowserEventSinkTest, BeforeNavigate2NamesTheFrameAndTheAddressAndTakesTheAnswer) {
    for (const bool cancel : {false, true}) {
        m_handler.cancel = cancel;
        Arguments args(7);
        FillBeforeNavigate2(args, m_frame, L"http://portal.example/a?b#c");
        ASSERT_EQ(Fire(DISPID_BEFORENAVIGATE2, args), S_OK);
        EXPECT_EQ(m_handler.calls.back(), u"before http://portal.example/a?b#c");
        EXPECT_EQ(m_handler.frames.back(), m_frame);
        EXPECT_EQ(args.cancelValue(), cancel ? VARIANT_TRUE : VARIANT_FALSE);
    }
}

TEST_F(BrowserEventSinkTest, ANavigationWithoutAReadableAddressIsCancelledUnasked) {
    Arguments args(7);
    args.Object(0, m_frame);
    args.Long(1, 7);  // not a string
    args.Cancel(6);
    ASSERT_EQ(Fire(DISPID_BEFORENAVIGATE2, args), S_OK);
    EXPECT_TRUE(m_handler.calls.empty());
    EXPECT_EQ(args.cancelValue(), VARIANT_TRUE);
}

TEST_F(BrowserEventSinkTest, CompletionsAndErrorsReachTheHandler) {
    Arguments complete(2);
    complete.Object(0, m_frame);
    complete.Text(1, L"http://portal.example/");
    Fire(DISPID_NAVIGATECOMPLETE2, complete);
    Fire(DISPID_DOCUMENTCOMPLETE, complete);

    m_handler.cancel = true;
    Arguments error(5);  // pDisp, URL, TargetFrameName, StatusCode, Cancel
    error.Object(0, m_frame);
    error.Text(1, L"http://down.example/");
    error.Text(2, L"");
    error.Long(3, 404);
    error.Cancel(4);
    Fire(DISPID_NAVIGATEERROR, error);

    EXPECT_EQ(m_handler.calls, (std::vector<std::u16string>{u"complete http://portal.example/",
                                                            u"document http://portal.example/",
                                                            u"error http://down.example/ 404"}));
    EXPECT_EQ(m_handler.frames, std::vector<IDispatch*>(3, m_frame));
    EXPECT_EQ(error.cancelValue(), VARIANT_TRUE);
}

TEST_F(BrowserEventSinkTest, NewWindow3IsAlwaysCancelledAndSaysWhetherThePlayerAsked) {
    for (const long flags : {long(NWMF_USERINITED | NWMF_FIRST), 0L}) {
        Arguments args(5);  // ppDisp, Cancel, dwFlags, bstrUrlContext, bstrUrl
        args.Cancel(1);
        args.Long(2, flags);
        args.PlainText(3, L"http://portal.example/");
        args.PlainText(4, L"http://shop.example/");
        ASSERT_EQ(Fire(DISPID_NEWWINDOW3, args), S_OK);
        EXPECT_EQ(args.cancelValue(), VARIANT_TRUE);
    }
    EXPECT_EQ(m_handler.calls,
              (std::vector<std::u16string>{u"window http://shop.example/ click",
                                           u"window http://shop.example/ script"}));
}

TEST_F(BrowserEventSinkTest, OtherEventsAreNotItsOwn) {
    Arguments none(0);
    EXPECT_EQ(Fire(DISPID_STATUSTEXTCHANGE, none), DISP_E_MEMBERNOTFOUND);
    EXPECT_TRUE(m_handler.calls.empty());
    ComPtr<IDispatch> events;
    EXPECT_EQ(
        m_sink->QueryInterface(DIID_DWebBrowserEvents2, reinterpret_cast<void**>(events.Out())),
        S_OK);
}

}  // namespace
