#pragma once
// Which completed code-callback navigations count as a login. The address alone proves
// nothing: any frame can send itself, a frame it nests, or the whole view there. A
// callback counts only when a document of a trusted origin, whose frame ancestors are
// all trusted, started the navigation, and every address of its redirect chain lies on
// a trusted host.
//
// The evidence, as WebKit gives it to the host:
// - the navigation request's Referer names the document that started it (also on each
//   redirect of the chain); a stranger can drop it, never forge a trusted one;
// - each hop of a redirect chain, seen on the loading resource;
// - every frame's document reports its origin and its ancestors' origins from the
//   host's script world (location.ancestorOrigins), so a trusted page that a stranger
//   nests is known before it can start anything.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class CallbackGate {
public:
    // A navigation request about to be made (first request or redirect). False for a
    // code callback on a trusted host that no trusted document started, or whose address
    // carries user information: it must not load. Every other request passes.
    bool AdmitRequest(std::string_view target, std::optional<std::string_view> referer);
    // A hop of a redirect chain towards target; chainTrusted says whether every address
    // before it lay on a trusted host.
    void NoteRedirect(std::string_view target, bool chainTrusted);
    // A document loaded in a frame: its address, origin and ancestors' origins.
    void NoteDocument(std::string_view href, std::string_view origin,
                      const std::vector<std::string>& ancestors);
    // Whether a committed code callback at address, in a frame with these ancestors
    // (none for the top-level page), starts the launcher.
    bool Accepts(std::string_view address, const std::vector<std::string>& ancestors) const;

private:
    bool IsTrustedInitiator(std::string_view referer) const;

    std::set<std::string, std::less<>> m_admitted;
    std::set<std::string, std::less<>> m_refused;
    // Trusted documents with a stranger among their ancestors, by address and origin.
    std::set<std::string, std::less<>> m_nestedDocuments;
    std::set<std::string, std::less<>> m_nestedOrigins;
};

// A code callback on a trusted host, without user information in its address.
bool IsTrustedCodeCallback(std::string_view address);
