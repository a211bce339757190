#include "platform/ProxyLookup.h"

#include <gio/gio.h>

#include <memory>
#include <optional>
#include <string_view>

namespace platform {
namespace {

using StrvPtr = std::unique_ptr<gchar*, decltype(&g_strfreev)>;

// The resolver's answer in a form curl understands; nothing for a kind it lacks.
std::optional<std::string> ForCurl(std::string_view proxy) {
    if (proxy == "direct://") return std::string();
    const size_t colon = proxy.find("://");
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view scheme = proxy.substr(0, colon);
    // libproxy reports a SOCKS proxy of unstated version as "socks".
    if (scheme == "socks") return "socks5" + std::string(proxy.substr(colon));
    for (std::string_view known : {"http", "https", "socks4", "socks4a", "socks5", "socks5h"})
        if (scheme == known) return std::string(proxy);
    return std::nullopt;
}

}  // namespace

Result<std::string> ProxyFor(const std::string& url) {
    GError* failure = nullptr;
    StrvPtr proxies(
        g_proxy_resolver_lookup(g_proxy_resolver_get_default(), url.c_str(), nullptr, &failure),
        g_strfreev);
    if (!proxies) {
        std::string why = std::string("proxy lookup for ") + url + ": " + failure->message;
        g_error_free(failure);
        return Fail(0, std::move(why));
    }
    // The resolver lists its choices in order of preference.
    for (gchar** p = proxies.get(); *p != nullptr; ++p)
        if (std::optional<std::string> usable = ForCurl(*p)) return std::move(*usable);
    std::string why = std::string("no usable proxy for ") + url;
    if (*proxies != nullptr) why += std::string(": ") + *proxies;
    return Fail(0, std::move(why));
}

}  // namespace platform
