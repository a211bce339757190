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
// Script dialogs about to open: {event: "begin", origin, ancestors} and {event: "end"}.
inline constexpr char kDialogHandler[] = "varnoskDialog";

// Document-start script for all frames. A sub-frame reports {event: "navigate", url,
// origin, ancestors, document} at once (document: a token of its own), {event: "document",
// url} when it has loaded and {event: "gone", document} when it goes (see HostReports.h).
// The top-level document gets the link helper used by the calls below.
extern const char* const kDocumentStart;

// Function bodies run in the world against the top-level document:
// list links -> {document: token, hrefs: [...]} (null when the helper is missing);
// connect(doc, plan: JSON [[index, cookie]...]) -> [made...];
// disconnect(cookies: JSON [...]).
extern const char* const kListLinks;
extern const char* const kConnectLinks;
extern const char* const kDisconnectLinks;

// Script dialogs: a page's alert, confirm and prompt carry no word of the frame that
// opened them, and neither do file and colour choosers (kDialogWatch reports a click on
// their inputs as {event: "chooser", origin, ancestors}). kDialogAnnounce, in the page's own world
// of every frame, has each of them announce itself with DOM events first and after; kDialogWatch,
// in the host's world, hears those and reports the frame's origin and its ancestors' origins. A
// dialog that no report announced (a page that found another way to call it) counts as a
// stranger's.
extern const char* const kDialogWatch;
extern const char* const kDialogAnnounce;

// User style sheet for all frames: no scroll bars on the page or its frames, however
// large they are.
extern const char* const kNoScrollBars;

// Why a secure connection was refused, in the program's own words (plain text, no markup).
struct SecureConnectionProblem {
    std::string heading;
    std::string text;
};

// What the browser shows instead of a page that could not be loaded at all (no
// connection, unknown host; a certificate that is refused, or a page that kept stopping:
// then tls says what is wrong): the player's language, the launcher's look, and a way to
// try again, from the portal's start address.
std::string LoadErrorPage(std::string_view retryAddress,
                          const SecureConnectionProblem* tls = nullptr);

}  // namespace page_scripts
