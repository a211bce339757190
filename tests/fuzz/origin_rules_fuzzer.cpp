// The origin rules: the input's first line is VARNOSK_TRUSTED_HOSTS, its second the portal
// host, the rest an address. The trust list is the settings' own (TrustedHosts), and an
// address is trusted only when scheme, host and port, as a browser reads them, equal an
// entry's; wherever the program reads an origin at all, a browser reads the same.

#include <cstdlib>
#include <string>

#include "BrowserUrl.h"
#include "FuzzCheck.h"
#include "FuzzStart.h"
#include "settings/Settings.h"
#include "settings/WebOrigin.h"

namespace {

bool EntryMatches(const settings::TrustEntry& entry, const BrowserOrigin& origin) {
    return (entry.scheme.empty() ? origin.scheme == "http" || origin.scheme == "https"
                                 : entry.scheme == origin.scheme) &&
           entry.host == origin.host && (entry.port == 0 || entry.port == origin.port);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return FuzzStart(false);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(FuzzText(data, size));
    const std::size_t first = text.find('\n');
    const std::size_t second = first == std::string::npos ? first : text.find('\n', first + 1);
    if (second == std::string::npos) return 0;
    const std::string list = text.substr(0, first);
    const std::string portal = text.substr(first + 1, second - first - 1);
    const std::string address = text.substr(second + 1);
    if (list.find('\0') != std::string::npos || portal.find('\0') != std::string::npos) return 0;
    setenv("VARNOSK_TRUSTED_HOSTS", list.c_str(), 1);
    setenv("VARNOSK_PORTAL_HOST", portal.c_str(), 1);

    const auto ours = settings::ReadWebOrigin(address);
    const auto browsers = BrowserRead(address);
    if (ours) {
        FUZZ_CHECK(browsers.has_value());
        FUZZ_CHECK(ours->scheme == browsers->scheme && ours->host == browsers->host &&
                   ours->port == browsers->port);
    }
    const auto hosts = settings::TrustedHosts();
    if (!settings::IsTrustedAddress(address, hosts)) return 0;
    FUZZ_CHECK(ours.has_value() && browsers.has_value());
    bool matched = false;
    for (const std::string& item : hosts) {
        const auto entry = settings::ReadTrustEntry(item);
        // The settings give every entry the portal's scheme where it names none.
        if (entry) FUZZ_CHECK(!entry->scheme.empty());
        matched = matched || (entry && EntryMatches(*entry, *browsers));
    }
    FUZZ_CHECK(matched);
    return 0;
}
