/*
 * Lists a page's links and connects or disconnects them by running functions in the host's script
 * world. Each operation packs its arguments, hands them to ScriptWorld::Call and returns at once;
 * the answer arrives later through OnCallFinished, which runs the callback. ListLinks gives out a
 * document string with the addresses, and ConnectLinks sends such a string along with its plan.
 * With no view, or after cancellation, the callbacks do not run at all, so callers cannot count on
 * an answer.
 */
#include "browser/webkit/HtmlDocument.h"

#include <memory>
#include <utility>

#include "browser/PageScripts.h"
#include "browser/webkit/JsValue.h"
#include "platform/Utf8.h"

namespace {

// What one call needs until its result arrives. Call allocates it and OnCallFinished frees it; its
// own reference to the cancellable lets the cancelled state be read even when the ScriptWorld has
// been destroyed meanwhile.
struct Pending {
    std::function<void(JSCValue*)> done;
    GCancellable* cancellable;  // a reference
};

void OnCallFinished(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
    GError* error = nullptr;
    // The result is collected even for a cancelled call, since value and error are ours to
    // release. A failed call yields a null value, which is how done learns of it.
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source),
                                                                            result, &error);
    if (error != nullptr) g_error_free(error);
    // A cancelled call belongs to a browser that is gone: nobody to tell.
    if (!g_cancellable_is_cancelled(pending->cancellable)) pending->done(value);
    g_object_unref(pending->cancellable);
    // The value is released right after done returns, so a callback that wants to keep it must
    // take its own reference.
    if (value != nullptr) g_object_unref(value);
}

}  // namespace

HtmlDocument::ScriptWorld::ScriptWorld(WebKitWebView* view, GCancellable* cancellable)
    : m_view(view != nullptr ? WEBKIT_WEB_VIEW(g_object_ref(view)) : nullptr),
      m_cancellable(G_CANCELLABLE(g_object_ref(cancellable))) {}

HtmlDocument::ScriptWorld::~ScriptWorld() {
    g_object_unref(m_cancellable);
    if (m_view != nullptr) g_object_unref(m_view);
}

void HtmlDocument::ScriptWorld::Call(const char* body, GVariant* arguments,
                                     std::function<void(JSCValue*)> done) const {
    if (m_view == nullptr || g_cancellable_is_cancelled(m_cancellable)) {
        // Sinking a floating reference and dropping it frees the arguments, so the caller hands
        // them over for good on this path too.
        if (arguments != nullptr) g_variant_unref(g_variant_ref_sink(arguments));
        return;
    }
    webkit_web_view_call_async_javascript_function(
        m_view, body, -1, arguments, page_scripts::kWorld, nullptr, m_cancellable, OnCallFinished,
        // NOLINTNEXTLINE(cppcoreguidelines-owning-memory): OnCallFinished takes it back
        new Pending{std::move(done), G_CANCELLABLE(g_object_ref(m_cancellable))});
}

HtmlDocument::HtmlDocument(std::shared_ptr<const ScriptWorld> world) : m_world(std::move(world)) {}

HtmlDocument::~HtmlDocument() = default;

void HtmlDocument::ListLinks(std::function<void(std::optional<Links>)> done) const {
    m_world->Call(page_scripts::kListLinks, nullptr, [done = std::move(done)](JSCValue* value) {
        // A failed call and a script result of null both become nullopt, which keeps them apart
        // from a page with no links, an empty list.
        if (value == nullptr || !jsc_value_is_object(value) || jsc_value_is_null(value)) {
            done(std::nullopt);
            return;
        }
        Links links;
        links.document = platform::ToUtf8(JsStringProperty(value, "document").value_or(u""));
        JSCValue* hrefs = jsc_value_object_get_property(value, "hrefs");
        // A link whose address does not come through whole gets none, and no connection.
        JsForEachElement(
            hrefs, [&](JSCValue* href) { links.hrefs.push_back(JsString(href).value_or(u"")); });
        g_object_unref(hrefs);
        done(std::move(links));
    });
}

void HtmlDocument::ConnectLinks(const std::string& document,
                                const std::vector<PlannedConnection>& plan,
                                std::function<void(std::vector<bool>)> done) const {
    // Arrays go over as JSON text: call arguments take plain values only.
    std::string entries = "[";
    // Indexes 0 and 3 with cookies 7 and 8 become [[0,7],[3,8]]. The comma is added only once the
    // text is longer than its opening bracket, and numbers need no escaping.
    for (const PlannedConnection& p : plan) {
        if (entries.size() > 1) entries += ',';
        entries += '[' + std::to_string(p.index) + ',' + std::to_string(p.cookie) + ']';
    }
    entries += ']';
    GVariantDict args;
    g_variant_dict_init(&args, nullptr);
    g_variant_dict_insert(&args, "doc", "s", document.c_str());
    g_variant_dict_insert(&args, "plan", "s", entries.c_str());
    // The callback runs after this method has returned, when the caller's plan may be gone, so it
    // captures the count by value.
    const std::size_t count = plan.size();
    m_world->Call(page_scripts::kConnectLinks, g_variant_dict_end(&args),
                  [count, done = std::move(done)](JSCValue* value) {
                      std::vector<bool> made;
                      if (value != nullptr)
                          JsForEachElement(value, [&](JSCValue* flag) {
                              made.push_back(jsc_value_to_boolean(flag));
                          });
                      // The answer has one flag for each planned connection whatever the script
                      // returned: for three planned and two flags back, the third is false, and
                      // after a failed call all are.
                      made.resize(count, false);
                      done(std::move(made));
                  });
}

void HtmlDocument::DisconnectLinks(const std::vector<std::uint32_t>& cookies) const {
    if (cookies.empty()) return;
    std::string list = "[";
    for (std::uint32_t cookie : cookies) {
        if (list.size() > 1) list += ',';
        list += std::to_string(cookie);
    }
    list += ']';
    GVariantDict args;
    g_variant_dict_init(&args, nullptr);
    g_variant_dict_insert(&args, "cookies", "s", list.c_str());
    // Nobody waits for the outcome, so a failed disconnection goes unnoticed here.
    m_world->Call(page_scripts::kDisconnectLinks, g_variant_dict_end(&args), [](JSCValue*) {});
}
