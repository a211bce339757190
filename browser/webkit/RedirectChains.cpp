/*
 * Keeps one trust mark on each WebKit resource a view loads and carries it through the resource's
 * redirects. The mark is set from the first address when the load starts. Each redirect then
 * reports its new address to the gate with the mark as it stood, and afterwards clears the mark if
 * that address is not trusted, so a cleared mark stays cleared for the rest of the load.
 */
#include "browser/webkit/RedirectChains.h"

#include "settings/Settings.h"

namespace {
constexpr char kChainKey[] = "varnosk-chain-trusted";
}

struct RedirectChains::Watch {
    RedirectChains* chains;
    std::weak_ptr<int> alive;
};

void RedirectChains::Connect(WebKitWebView* view) {
    g_signal_connect(view, "resource-load-started", G_CALLBACK(OnResourceLoadStarted), this);
}

// Handlers already on loading resources stay connected; they fall silent once m_alive is gone.
void RedirectChains::Disconnect(WebKitWebView* view) {
    g_signal_handlers_disconnect_by_data(view, this);
}

void RedirectChains::OnResourceLoadStarted(WebKitWebView*, WebKitWebResource* resource,
                                           WebKitURIRequest* request, gpointer self) {
    auto* chains = static_cast<RedirectChains*>(self);
    const char* uri = webkit_uri_request_get_uri(request);
    const bool trusted = uri != nullptr && settings::IsTrustedAddress(uri);
    // Zero becomes a null pointer, so an untrusted chain reads the same as a resource without a
    // mark.
    g_object_set_data(G_OBJECT(resource), kChainKey, GINT_TO_POINTER(trusted ? 1 : 0));
    // The signal's closure owns the watch and deletes it with itself.
    auto* watch = new Watch{chains, chains->m_alive};  // NOLINT(cppcoreguidelines-owning-memory)
    g_signal_connect_data(
        resource, "sent-request", G_CALLBACK(OnResourceSentRequest), watch,
        [](gpointer p, GClosure*) {
            delete static_cast<Watch*>(p);  // NOLINT(cppcoreguidelines-owning-memory)
        },
        G_CONNECT_DEFAULT);
}

void RedirectChains::OnResourceSentRequest(WebKitWebResource* resource, WebKitURIRequest* request,
                                           WebKitURIResponse* redirectedResponse, gpointer data) {
    const auto* watch = static_cast<Watch*>(data);
    const char* uri = webkit_uri_request_get_uri(request);
    // The signal also comes for a request that is no redirect; its response is null, and the
    // address was judged when the load started.
    if (redirectedResponse == nullptr || watch->alive.expired() || uri == nullptr) return;
    const bool chainTrusted = g_object_get_data(G_OBJECT(resource), kChainKey) != nullptr;
    // The gate hears the mark from before this hop: for trusted A to stranger B to trusted C, B is
    // reported with true and C with false.
    watch->chains->m_gate.NoteRedirect(uri, chainTrusted);
    const bool stillTrusted = chainTrusted && settings::IsTrustedAddress(uri);
    g_object_set_data(G_OBJECT(resource), kChainKey, GINT_TO_POINTER(stillTrusted ? 1 : 0));
}
