/*
 * Loads pages into a real WebKitGTK view and checks what their scripts can read and call on
 * window.external. Each fixture serves pages from two local servers on different ports and names
 * only one of them in VARNOSK_TRUSTED_HOSTS. Script access goes through the bridge to
 * RecordingExternal, which notes it and forwards it to the real CImpIDispatch. The tests then
 * compare two views of one access: the JSON that Eval or FrameReport brings back, and the recorded
 * events. A page must be loaded before a script is evaluated, and both steps run a nested main
 * loop until WebKit answers.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "browser/ImpIDispatch.h"
#include "browser/webkit/ExternalBridge.h"
#include "platform/MessageLoop.h"
#include "platform/Utf8.h"
#include "support/HttpServer.h"
#include "support/ScopedEnv.h"

using namespace platform;

namespace {

// Lets the main loop run for a while: a nested loop, as a long handler would run one.
void Pause(guint ms) {
    ModalLoop loop;
    // The timer keeps a pointer to the local loop, so Pause must not return before it has fired,
    // and it must fire only once.
    g_timeout_add(
        ms,
        [](gpointer l) {
            static_cast<ModalLoop*>(l)->Quit();
            return G_SOURCE_REMOVE;
        },
        &loop);
    loop.Run();
}

// The real scripting object, with every call the bridge makes written down. AppLogin
// stands for a long handler: it runs a nested main loop before it returns.
class RecordingExternal final : public IDispatch {
public:
    // Whatever pointer this hands out comes from m_real, not from the wrapper, so calls made
    // through it would be neither recorded nor counted.
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        return m_real.QueryInterface(riid, ppv);
    }
    ULONG AddRef() override {
        // Counts only references taken through this wrapper; TearDown expects the balance to be
        // back at zero.
        ++m_held;
        return m_real.AddRef();
    }
    ULONG Release() override {
        --m_held;
        return m_real.Release();
    }
    HRESULT GetTypeInfoCount(UINT* n) override { return m_real.GetTypeInfoCount(n); }
    HRESULT GetTypeInfo(UINT i, LCID l, ITypeInfo** t) override {
        return m_real.GetTypeInfo(i, l, t);
    }
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT n, LCID lcid, DISPID* ids) override {
        // Noted before the lookup, so a name the real object does not know is recorded too; the
        // check for "name appLogin" relies on that.
        events.push_back("name " + ToUtf8(names[0]));
        return m_real.GetIDsOfNames(riid, names, n, lcid, ids);
    }
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* e, UINT* a) override {
        if (id == CImpIDispatch::DISPID_APPLOGIN && (flags & DISPATCH_METHOD) != 0) {
            std::string line = "AppLogin(";
            // IDispatch passes arguments last first, so counting down restores the script's order:
            // with seven arguments, index 6 is the first and index 0 the last. With none, the loop
            // is skipped and the line reads "AppLogin()".
            for (UINT i = params->cArgs; i-- > 0;) {
                const VARIANT& v = params->rgvarg[i];
                // Strings are written as their text, everything else as its variant type number,
                // so a 2 that arrives as VT_I4 reads "vt3".
                line += v.vt == VT_BSTR ? ToUtf8(BstrText(v.bstrVal)) : "vt" + std::to_string(v.vt);
                if (i > 0) line += ",";
            }
            events.push_back(line + ")");
            // The main loop keeps turning here, so a script that did not wait for the handler
            // would have time to run on and leave its events before "AppLogin returns".
            Pause(200);
            events.push_back("AppLogin returns");
        }
        return m_real.Invoke(id, riid, lcid, flags, params, result, e, a);
    }

    int Held() const { return m_held; }
    std::vector<std::string> events;

private:
    CImpIDispatch m_real;
    int m_held = 0;
};

class ExternalBridge : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Set before the first view exists, because the processes WebKit starts take over the
        // environment as it is then.
        g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", TRUE);
        ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    }

    void SetUp() override {
        m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(m_window), 400, 300);
        m_view = WEBKIT_WEB_VIEW(webkit_web_view_new());
        gtk_container_add(GTK_CONTAINER(m_window), GTK_WIDGET(m_view));
        gtk_widget_show_all(m_window);
        AttachExternalBridge(m_view, [this]() -> IDispatch* {
            // The caller receives a reference of its own and has to release it.
            m_external.AddRef();
            return &m_external;
        });
    }

    void TearDown() override {
        // The view goes down with its window, so this must come before the count is read:
        // references the bridge kept for the view's lifetime are due back by then.
        gtk_widget_destroy(m_window);
        EXPECT_EQ(m_external.Held(), 0) << "every reference handed out is given back";
    }

    void Load(const std::string& url) {
        ModalLoop loop;
        // Connected before the load starts so the end cannot be missed, and disconnected
        // afterwards because the handler points at a local loop. WebKit also signals FINISHED
        // after a failed load, so returning does not prove that the page arrived.
        const gulong id = g_signal_connect(
            m_view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer l) {
                if (e == WEBKIT_LOAD_FINISHED) static_cast<ModalLoop*>(l)->Quit();
            }),
            &loop);
        webkit_web_view_load_uri(m_view, url.c_str());
        loop.Run();
        g_signal_handler_disconnect(m_view, id);
    }

    // Runs script in the top frame; its result as JSON.
    std::string Eval(const std::string& script) {
        struct State {
            ModalLoop loop;
            std::string json = "<no result>";
        } state;
        webkit_web_view_evaluate_javascript(
            m_view, script.c_str(), -1, nullptr, nullptr, nullptr,
            [](GObject* view, GAsyncResult* res, gpointer p) {
                auto* s = static_cast<State*>(p);
                GError* error = nullptr;
                JSCValue* value =
                    webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), res, &error);
                // A script that throws ends up here; its message becomes the result, so a failed
                // comparison shows the reason.
                if (value == nullptr) {
                    s->json = std::string("<error: ") + error->message + ">";
                    g_error_free(error);
                } else {
                    char* json = jsc_value_to_json(value, 0);
                    // The undefined value has no JSON form and gives a null pointer, hence the
                    // bare word undefined. The string 'undefined', as typeof returns it, comes
                    // back with quotes around it.
                    s->json = json != nullptr ? json : "undefined";
                    g_free(json);
                    g_object_unref(value);
                }
                s->loop.Quit();
            },
            &state);
        state.loop.Run();
        return state.json;
    }

    // What a frame reported to its parent by postMessage, waiting for it a while.
    std::string FrameReport() {
        // Up to 200 tries with 50 ms between them, so at least ten seconds before giving up. Until
        // the message has arrived, the script yields null.
        for (int i = 0; i < 200; ++i) {
            const std::string report = Eval(
                "(r => r ? [r.xxyyzz, r.AppLogin, r.call, r.forged].join(' | ') : null)"
                "(window.frameReport)");
            if (report != "null") return report;
            Pause(50);
        }
        return "<no report>";
    }

    void Page(testsupport::HttpServer& server, const std::string& path, std::string html) {
        server.Serve(path, std::move(html), "text/html; charset=utf-8");
    }

    testsupport::HttpServer m_trusted;
    testsupport::HttpServer m_foreign;
    // Must stay below m_trusted, whose port it reads: members are initialised in the order of
    // declaration. The variable is thus in place before SetUp creates the view.
    testsupport::ScopedEnv m_trustedHosts{"VARNOSK_TRUSTED_HOSTS", m_trusted.HostPort().c_str()};
    RecordingExternal m_external;
    GtkWidget* m_window = nullptr;
    WebKitWebView* m_view = nullptr;
};

// A frame that checks what window.external offers it and reports to its parent; it
// also posts a request of its own straight to the bridge, as a hostile page could.
const char kProbeFrame[] = R"(<!doctype html><script>
const report = {};
report.xxyyzz = String(window.external.xxyyzz);
report.AppLogin = typeof window.external.AppLogin;
try { window.external.AppLogin('{"uid":"frame"}'); report.call = 'returned'; }
catch (e) { report.call = e.name; }
try {
  const xhr = new XMLHttpRequest();
  xhr.open('POST', 'varnosk-external://bridge/dispatch', false);
  xhr.send(JSON.stringify({op: 'call', name: 'AppLogin', args: ['{"uid":"forged"}']}));
  report.forged = xhr.responseText;
} catch (e) { report.forged = e.name; }
parent.postMessage(report, '*');
</script>)";

// The listener stands before the frame, so it is there when the frame posts its report.
const char kParentPage[] = R"(<!doctype html><script>
window.addEventListener('message', e => { window.frameReport = e.data; });
</script><iframe src="FRAME"></iframe>)";

std::string ParentOf(const std::string& frameUrl) {
    std::string page = kParentPage;
    // The search is case-sensitive, so it passes over frameReport and iframe; 5 is the length of
    // the placeholder.
    page.replace(page.find("FRAME"), 5, frameUrl);
    return page;
}

TEST_F(ExternalBridge, TrustedPageReadsAndCallsThroughTheScriptingObject) {
    Page(m_trusted, "/page", "<!doctype html><p>portal</p>");
    Load(m_trusted.Url("/page"));
    EXPECT_EQ(Eval("window.external.xxyyzz"), "\"Wibble\"");
    EXPECT_EQ(Eval("window.external.xxyQ"), "\"Wibble\"");
    EXPECT_EQ(Eval("typeof window.external.AppLogin"), "\"function\"");
    EXPECT_EQ(Eval("typeof window.external.appLogin"), "\"undefined\"");
    EXPECT_EQ(Eval("try { window.external.nope(); 'returned' } catch (e) { e.name }"),
              "\"TypeError\"");
    EXPECT_EQ(Eval("window.external === window.external"), "true");
    // Decided in the program: names and values came from the scripting object.
    EXPECT_NE(std::find(m_external.events.begin(), m_external.events.end(), "name appLogin"),
              m_external.events.end());
}

TEST_F(ExternalBridge, AppLoginReturnsOnlyAfterTheHandlerReturned) {
    Page(m_trusted, "/page", "<!doctype html><p>portal</p>");
    Load(m_trusted.Url("/page"));
    m_external.events.clear();
    EXPECT_EQ(Eval(R"(const r = window.external.AppLogin('{"uid":"\u4e2d, 1"}');
                      [r === undefined, window.external.xxyyzz])"),
              "[true,\"Wibble\"]");
    // "name xxyyzz" coming after "AppLogin returns" proves that the script stood still during the
    // handler's pause. The three bytes are the UTF-8 form of U+4E2D, which the script wrote as an
    // escape.
    const std::vector<std::string> expected = {"name AppLogin", "name AppLogin",
                                               "AppLogin({\"uid\":\"\xE4\xB8\xAD, 1\"})",
                                               "AppLogin returns", "name xxyyzz"};
    EXPECT_EQ(m_external.events, expected);
}

TEST_F(ExternalBridge, ArgumentsArriveInOrderWithTheirTypes) {
    Page(m_trusted, "/page", "<!doctype html><p>portal</p>");
    Load(m_trusted.Url("/page"));
    m_external.events.clear();
    EXPECT_EQ(Eval("window.external.Apply('a', 2, true, null, undefined, 1.5, '')"), "undefined");
    // Two name lookups come before the call, so its line is at index 2; stop here if it is missing
    // rather than read past the end.
    ASSERT_GE(m_external.events.size(), 3u);
    // Apply reaches the same dispatch id as AppLogin, so it is recorded under that name. The empty
    // string leaves nothing after the last comma.
    EXPECT_EQ(m_external.events[2], "AppLogin(a,vt3,vt11,vt1,vt0,vt5,)");
    EXPECT_EQ(Eval("try { window.external.AppLogin({}); 'returned' } catch (e) { e.name }"),
              "\"TypeError\"");
}

TEST_F(ExternalBridge, FrameOfAnUntrustedOriginSeesNoMembers) {
    Page(m_foreign, "/frame", kProbeFrame);
    Page(m_trusted, "/page", ParentOf(m_foreign.Url("/frame")));
    Load(m_trusted.Url("/page"));
    EXPECT_EQ(FrameReport(), R"("undefined | undefined | TypeError | {\"kind\":\"unknown\"}")");
    EXPECT_TRUE(m_external.events.empty()) << "the scripting object was never reached";
}

TEST_F(ExternalBridge, TrustedFrameInsideAnUntrustedPageIsAnswered) {
    Page(m_trusted, "/frame", kProbeFrame);
    Page(m_foreign, "/page", ParentOf(m_trusted.Url("/frame")));
    Load(m_foreign.Url("/page"));
    // Trust goes by the asking frame, not by the page around it: the untrusted top page sees
    // nothing while the trusted frame inside it is served.
    EXPECT_EQ(Eval("String(window.external.xxyyzz)"), "\"undefined\"");
    EXPECT_EQ(FrameReport(), R"("Wibble | function | returned | {\"kind\":\"value\"}")");
}

}  // namespace
