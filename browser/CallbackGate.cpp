#include "browser/CallbackGate.h"

#include <algorithm>

#include "browser/CodeCallback.h"
#include "platform/Uri.h"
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
    const std::optional<platform::UriParts> uri =
        platform::ParseUri(address, platform::UriEscapes::Encoded);
    if (!uri || !uri->host) return p;
    p.valid = true;
    p.hasUserInfo = uri->userInfo.has_value();
    p.origin = uri->scheme + "://" + *uri->host;
    if (uri->port > 0) p.origin += ":" + std::to_string(uri->port);
    p.bareOrigin = (uri->path.empty() || uri->path == "/") && !uri->query && !uri->fragment;
    return p;
}

bool AllTrusted(const std::vector<std::string>& origins) {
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
    m_nestedOrigins.emplace(Parse(origin).origin);
}

bool CallbackGate::Accepts(std::string_view address,
                           const std::vector<std::string>& ancestors) const {
    return IsTrustedCodeCallback(address) && m_admitted.count(address) != 0 &&
           m_refused.count(address) == 0 && AllTrusted(ancestors);
}
