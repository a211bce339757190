#pragma once
// The launcher's settings: build-time defaults, each overridable at run time by an
// environment variable of the same name. There is no other configuration.

#include <string>
#include <string_view>
#include <vector>

namespace settings {

// The portal site (VARNOSK_PORTAL_HOST) as written: host[:port], optionally with
// "http://" or "https://" before it.
std::string PortalHost();
// The content-delivery server (VARNOSK_CDN_HOST), written the same way.
std::string CdnHost();
// The same as scheme://host[:port] (http when no scheme is written; the scheme in lower
// case, no trailing slash), ready for a path.
std::string PortalOrigin();
std::string CdnOrigin();
// Lower-case hex SHA-256 a downloaded launcher must have; empty refuses downloads
// (VARNOSK_LAUNCHER_SHA256).
std::string LauncherSha256();
// The program that starts a Windows launcher ("MZ" file), VARNOSK_LAUNCH_RUNNER: a name
// looked up on PATH or a path used as is; empty starts such a launcher directly.
std::string LaunchRunner();
// Whether WebKit may use its DMA-BUF renderer (VARNOSK_WEBKIT_DMABUF): "1", "on", "yes"
// or "true" allow it, "0", "off", "no" or "false" turn it off; any other value, or none,
// takes the build's default.
bool WebKitDmabufRenderer();
// Hosts whose pages may log in: VARNOSK_TRUSTED_HOSTS, comma-separated, or the portal
// host; each as scheme://host[:port], the portal's scheme where an entry names none.
std::vector<std::string> TrustedHosts();

// Why a host setting's value is not [scheme://]host[:port]: the scheme http or https, the
// host a name or an IPv4 address or a bracketed IPv6 one, the port from 1 to 65535, and
// nothing after them but slashes. Empty when it is such a value.
std::string HostSettingProblem(std::string_view value);
// One line for each host setting of the environment or the build that is not usable (the
// portal, the CDN, each trusted host), naming its variable and why; empty when all are.
std::vector<std::string> SettingProblems();

// True when the address is trusted by TrustedHosts() (below).
bool IsTrustedAddress(std::string_view url);
// True when the address has an origin (ReadWebOrigin: http or https, read as a browser
// reads it) whose host is one of trustedHosts. An entry with a port matches only that
// host and port; an entry without one matches the host on any port. An entry with a
// scheme matches only addresses of that scheme; one without matches http and https.
// Host names and schemes compare case-insensitively.
bool IsTrustedAddress(std::string_view url, const std::vector<std::string>& trustedHosts);

}  // namespace settings
