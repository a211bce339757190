// A code-callback address (UTF-8) as the code-callback road judges it: only an address
// on a trusted host may log in, and the launch log never shows its code.

#include <string>
#include <vector>

#include "BrowserUrl.h"
#include "FuzzCheck.h"
#include "FuzzStart.h"
#include "browser/CallbackGate.h"
#include "browser/CodeCallback.h"
#include "launch/CommandLine.h"
#include "platform/Utf8.h"
#include "settings/Settings.h"

namespace {

using platform::FromUtf8;

// A browser's reading of the address: its host and port are trusted.
bool HostIsTrusted(const std::string& url) {
    const auto o = BrowserRead(url);
    return o && ((o->host == "127.0.0.1" && o->port == 47110) || o->host == "portal.example");
}

// Every code= value after '?', '&', ';' or '#' reads "***" or is empty.
void CheckNoCode(std::string_view line) {
    for (std::size_t at = line.find("code="); at != std::string_view::npos;
         at = line.find("code=", at + 1)) {
        if (at == 0 || std::string_view("?&;#").find(line[at - 1]) == std::string_view::npos)
            continue;
        const std::string_view value =
            line.substr(at + 5, line.find_first_of("&;#,", at + 5) - at - 5);
        FUZZ_CHECK(value.empty() || value == "***");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return FuzzStart(true);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string url(FuzzText(data, size));
    // The settings' own list: the hosts given, over the portal's scheme.
    const bool trusted = settings::IsTrustedAddress(url, settings::TrustedHosts());
    FUZZ_CHECK(trusted == settings::IsTrustedAddress(url));
    if (trusted) FUZZ_CHECK(settings::IsTrustedAddress(url, kFuzzTrustedHosts));
    if (trusted) {
        FUZZ_CHECK(url.find('\0') == std::string::npos);
        FUZZ_CHECK(HostIsTrusted(url));
    }

    if (!IsTrustedCodeCallback(url)) return 0;
    FUZZ_CHECK(IsCodeCallback(FromUtf8(url)));
    FUZZ_CHECK(trusted);
    const std::vector<std::string> parts = launch::LaunchParts(url);
    if (!launch::HasLaunchParts(parts)) return 0;
    const std::string logged = launch::ComposeCommandLine("/l", launch::MaskSecrets(parts));
    CheckNoCode(logged);
    return 0;
}
