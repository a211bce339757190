#pragma once
// Which proxy the desktop's settings choose for an address: GLib's default proxy resolver,
// the one the browser's network stack asks too (GNOME's proxy settings, or the proxy
// variables and no_proxy through libproxy, upper-case HTTP_PROXY included).

#include <string>

#include "platform/Result.h"

namespace platform {

// The proxy to reach url through, as a URI a client such as curl takes ("http://host:port",
// "socks5://host:port"), or "" for a direct connection; an error when the lookup fails or
// offers only proxies of kinds no client here speaks. May block (a proxy auto-configuration
// script); call it off the GUI thread.
Result<std::string> ProxyFor(const std::string& url);

}  // namespace platform
