#pragma once
// Which completed code-callback navigations count as a login, and which top-level
// navigations may happen at all. The address alone proves nothing: any frame can send
// itself, a frame it nests, or the whole view there. A callback counts only when a
// document of a trusted origin that no stranger holds started the navigation, and every
// address of its redirect chain lies on a trusted host.
//
// The evidence, as the engine gives it to the host:
// - the navigation request's Referer names the document that started it (also on each
//   redirect of the chain); a stranger can drop it, never forge a trusted one. It names
//   a document only by its current address, which the document itself may change
//   (history.pushState) to any address of its origin, so a trusted document is told
//   apart only by its origin: while a stranger holds a document of an origin (anywhere
//   among its ancestors), no Referer of that origin counts;
// - each hop of a redirect chain, seen on the loading resource;
// - every frame's document reports, from the host's script world, its origin and its
//   ancestors' origins (location.ancestorOrigins) when it starts and when it goes.

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CallbackGate {
public:
    // Bounds on what the gate remembers, whatever pages do.
    static constexpr std::size_t kRecentCallbacks = 32;
    static constexpr std::size_t kHeldDocuments = 256;

    // A navigation request about to be made (first request or redirect). False for a
    // code callback on a trusted host that no trusted document started, or whose address
    // carries user information: it must not load. Every other request passes.
    bool AdmitRequest(std::string_view target, std::optional<std::string_view> referer);
    // A hop of a redirect chain towards target; chainTrusted says whether every address
    // before it lay on a trusted host.
    void NoteRedirect(std::string_view target, bool chainTrusted);

    // A frame's document has started (document: its token from the host's world); a
    // trusted one with a stranger among its ancestors is held from now until it goes.
    void NoteDocument(std::string_view document, std::string_view origin,
                      const std::vector<std::string>& ancestors);
    void NoteDocumentGone(std::string_view document);
    // A report of a frame that was not exactly what the host's script sends: it may have
    // come from any document, so every document counts as held until the top changes.
    void NoteVoidReport();

    // The answer to a top-level navigation has come (after all its redirects): whether it
    // may be shown. The player's gesture, a trusted document that no stranger holds, or
    // the program itself (its own loads, its start address, whoever asks for it) may take
    // the top anywhere the top may show; nothing else may. A document that the player's
    // gesture brought from a stranger's page is the stranger's: no document counts as
    // trusted while it is the top.
    bool AdmitTopNavigation(std::optional<std::string_view> referer, bool playerGesture,
                            bool programs);
    // The top has a new document: every frame's document before it is gone.
    void NoteTopDocument();

    // Whether a committed code callback at address, in a frame with these ancestors
    // (none for the top-level page), starts the launcher.
    bool Accepts(std::string_view address, const std::vector<std::string>& ancestors) const;

    // Whether the document named by this Referer may start a login or move the top.
    bool IsTrustedInitiator(std::string_view referer) const;

private:
    enum class Verdict { Admitted, Refused };
    void Remember(std::string_view address, Verdict verdict);
    std::optional<Verdict> Recalled(std::string_view address) const;

    // Digests of recent callback addresses (without fragments), newest last; one entry
    // per address, a refusal never turned into an admission.
    std::deque<std::pair<std::string, Verdict>> m_recent;
    // Documents held by a stranger, by token, with their origin.
    std::map<std::string, std::string, std::less<>> m_held;
    bool m_allHeld = false;       // too many held, or a void report, until the top changes
    bool m_topStrangers = false;  // the top document came from a stranger's page
    bool m_nextTopStrangers = false;
};

// A code callback on a trusted host, without user information in its address.
bool IsTrustedCodeCallback(std::string_view address);
// The address without its fragment: what a Referer or a request names.
std::string_view WithoutFragment(std::string_view address);
