/*
 * Collects evidence about callback navigations in four sets of addresses and origins, then judges
 * a committed one against it. AdmitRequest and NoteRedirect fill the admitted and refused sets;
 * NoteDocument fills the nested ones, which AdmitRequest consults, so a document must be noted
 * before its requests arrive. Nothing is removed from the sets, so a refused address stays refused
 * even if admitted later.
 */
#include "browser/CallbackGate.h"

#include <glib.h>

#include <algorithm>

#include "browser/CodeCallback.h"
#include "platform/Utf8.h"
#include "settings/Settings.h"

namespace {

struct Parsed {
    bool valid = false;
    bool hasUserInfo = false;
    std::string origin;       // scheme://host[:port]
    bool bareOrigin = false;  // path "/" and nothing after it
};

Parsed Parse(std::string_view address) {
    Parsed p;
    GUri* uri = g_uri_parse(std::string(address).c_str(), G_URI_FLAGS_ENCODED, nullptr);
    if (uri == nullptr) return p;
    // Null for an address without an authority, such as about:blank, which then stays invalid.
    const char* host = g_uri_get_host(uri);
    if (host != nullptr) {
        p.valid = true;
        p.hasUserInfo = g_uri_get_userinfo(uri) != nullptr;
        p.origin = std::string(g_uri_get_scheme(uri)) + "://" + host;
        if (g_uri_get_port(uri) > 0) p.origin += ":" + std::to_string(g_uri_get_port(uri));
        const char* path = g_uri_get_path(uri);
        p.bareOrigin = (path[0] == '\0' || std::string_view(path) == "/") &&
                       g_uri_get_query(uri) == nullptr && g_uri_get_fragment(uri) == nullptr;
    }
    g_uri_unref(uri);
    return p;
}

bool AllTrusted(const std::vector<std::string>& origins) {
    // True for an empty list, which lets the top-level page through.
    return std::all_of(origins.begin(), origins.end(),
                       [](const std::string& o) { return settings::IsTrustedAddress(o); });
}

}  // namespace

bool IsTrustedCodeCallback(std::string_view address) {
    return IsCodeCallback(platform::FromUtf8(address)) && settings::IsTrustedAddress(address) &&
           !Parse(address).hasUserInfo;
}

bool CallbackGate::IsTrustedInitiator(std::string_view referer) const {
    const Parsed p = Parse(referer);
    if (!p.valid || p.hasUserInfo || !settings::IsTrustedAddress(referer)) return false;
    // A Referer cut down to its origin may stand for any document of that origin.
    if (m_nestedDocuments.count(referer) != 0) return false;
    return !(p.bareOrigin && m_nestedOrigins.count(p.origin) != 0);
}

bool CallbackGate::AdmitRequest(std::string_view target, std::optional<std::string_view> referer) {
    // A callback elsewhere never counts, so it may load like any other page.
    if (!IsCodeCallback(platform::FromUtf8(target)) || !settings::IsTrustedAddress(target))
        return true;
    if (IsTrustedCodeCallback(target) && referer && IsTrustedInitiator(*referer)) {
        m_admitted.emplace(target);
        return true;
    }
    // Kept as well as returned, because Accepts lets a refusal outweigh an admission.
    m_refused.emplace(target);
    return false;
}

void CallbackGate::NoteRedirect(std::string_view target, bool chainTrusted) {
    if (!chainTrusted && IsCodeCallback(platform::FromUtf8(target))) m_refused.emplace(target);
}

void CallbackGate::NoteDocument(std::string_view href, std::string_view origin,
                                const std::vector<std::string>& ancestors) {
    if (!settings::IsTrustedAddress(origin) || AllTrusted(ancestors)) return;
    m_nestedDocuments.emplace(href);
    // Parsed so that it is spelled like the origin IsTrustedInitiator looks up.
    m_nestedOrigins.emplace(Parse(origin).origin);
}

bool CallbackGate::Accepts(std::string_view address,
                           const std::vector<std::string>& ancestors) const {
    // Matches the exact string, so address must be spelled as it was in AdmitRequest.
    return IsTrustedCodeCallback(address) && m_admitted.count(address) != 0 &&
           m_refused.count(address) == 0 && AllTrusted(ancestors);
}
