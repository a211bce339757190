#pragma once
// What the host injects into every page, in a script world of its own: page scripts
// share the document with it but cannot see its objects or post to its handlers, so
// they cannot forge navigation reports or click connections.

#include <string>
#include <string_view>

namespace page_scripts {

// The host's script world.
inline constexpr char kWorld[] = "varnosk-host";
// Message handlers registered in that world: sub-frame navigation and document reports,
// and clicks on connected links.
inline constexpr char kFrameHandler[] = "varnoskFrame";
inline constexpr char kLinkHandler[] = "varnoskLink";

// Document-start script for all frames. A sub-frame reports {event: "navigate", url}
// at once and {event: "document", url} when it has loaded. The top-level document
// gets the link helper used by the calls below.
extern const char* const kDocumentStart;

// Function bodies run in the world against the top-level document:
// list links -> {document: token, hrefs: [...]} (null when the helper is missing);
// connect(doc, plan: JSON [[index, cookie]...]) -> [made...];
// disconnect(cookies: JSON [...]).
extern const char* const kListLinks;
extern const char* const kConnectLinks;
extern const char* const kDisconnectLinks;

// User style sheet for all frames: no scroll bars on the page or its frames, however
// large they are.
extern const char* const kNoScrollBars;

// Why a secure connection was refused, in the program's own words (plain text, no markup).
struct SecureConnectionProblem {
    std::string heading;
    std::string text;
};

// What the browser shows instead of a page that could not be loaded at all (no
// connection, unknown host, a certificate that is refused: then tls says what is wrong
// with it): the player's language, the launcher's look, and a way to try again with
// the address that failed.
std::string LoadErrorPage(std::string_view failedAddress,
                          const SecureConnectionProblem* tls = nullptr);

}  // namespace page_scripts
