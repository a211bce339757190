/*
 * Decides from evidence gathered beforehand whether a code callback counts and whether the top may
 * move. AdmitRequest and NoteRedirect leave a verdict per address in m_recent; Accepts looks it up
 * once the navigation has committed. NoteDocument, NoteDocumentGone and NoteVoidReport maintain
 * the held state that IsTrustedInitiator checks a Referer against. AdmitTopNavigation settles the
 * standing of the next top document, and NoteTopDocument puts it into force and drops the held
 * state.
 */
#include "browser/CallbackGate.h"

#include <algorithm>

#include "browser/CodeCallback.h"
#include "platform/Sha256.h"
#include "platform/Utf8.h"
#include "settings/Settings.h"
#include "settings/WebOrigin.h"

namespace {

bool AllTrusted(const std::vector<std::string>& origins) {
    return std::all_of(origins.begin(), origins.end(),
                       [](const std::string& o) { return settings::IsTrustedAddress(o); });
}

// The fragment is cut first, so a request and its committed address with "#x" appended share one
// entry; the digest keeps entries small however long the address.
std::string Digest(std::string_view address) {
    platform::Sha256 sha;
    address = WithoutFragment(address);
    sha.Update(address.data(), address.size());
    return sha.HexDigest();
}

// A web address whose origin cannot be read plainly (user information, say): never a
// login, wherever it seems to point.
bool IsUnclearWebAddress(std::string_view address) {
    const auto scheme = address.substr(0, std::min<std::size_t>(address.find(':'), 8));
    std::string lower(scheme);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return (lower == "http" || lower == "https") && !settings::ReadWebOrigin(address);
}

std::string OriginOf(std::string_view address) {
    const auto origin = settings::ReadWebOrigin(address);
    return origin ? origin->Serialize() : std::string();
}

}  // namespace

std::string_view WithoutFragment(std::string_view address) {
    return address.substr(0, address.find('#'));
}

bool IsTrustedCodeCallback(std::string_view address) {
    return IsCodeCallback(platform::FromUtf8(address)) && settings::IsTrustedAddress(address);
}

bool CallbackGate::IsTrustedInitiator(std::string_view referer) const {
    if (m_allHeld || m_topStrangers || !settings::IsTrustedAddress(referer)) return false;
    const std::string origin = OriginOf(referer);
    return std::none_of(m_held.begin(), m_held.end(),
                        [&](const auto& held) { return held.second == origin; });
}

void CallbackGate::Remember(std::string_view address, Verdict verdict) {
    const std::string digest = Digest(address);
    const auto same = std::find_if(m_recent.begin(), m_recent.end(),
                                   [&](const auto& entry) { return entry.first == digest; });
    if (same != m_recent.end()) {
        // A refusal sticks: Refused, then Admitted for the same address, stays Refused and moves
        // to the newest place.
        if (same->second == Verdict::Refused) verdict = Verdict::Refused;
        m_recent.erase(same);
    }
    m_recent.emplace_back(digest, verdict);
    // Forgetting an address only forgets an admission: it no longer counts.
    if (m_recent.size() > kRecentCallbacks) m_recent.pop_front();
}

std::optional<CallbackGate::Verdict> CallbackGate::Recalled(std::string_view address) const {
    const std::string digest = Digest(address);
    for (const auto& [d, verdict] : m_recent)
        if (d == digest) return verdict;
    return std::nullopt;
}

bool CallbackGate::AdmitRequest(std::string_view target, std::optional<std::string_view> referer) {
    if (!IsCodeCallback(platform::FromUtf8(target))) return true;
    // A callback elsewhere never counts, so it may load like any other page.
    if (!settings::IsTrustedAddress(target) && !IsUnclearWebAddress(target)) return true;
    if (IsTrustedCodeCallback(target) && referer && IsTrustedInitiator(*referer)) {
        Remember(target, Verdict::Admitted);
        return true;
    }
    // Reached also without a Referer; the refusal is stored so that Accepts turns the address down
    // later.
    Remember(target, Verdict::Refused);
    return false;
}

// Records refusals only, as a trusted chain proves nothing about who started it. Since Remember
// keeps a refusal, this may run before or after AdmitRequest for the same target.
void CallbackGate::NoteRedirect(std::string_view target, bool chainTrusted) {
    if (!chainTrusted && IsCodeCallback(platform::FromUtf8(target)))
        Remember(target, Verdict::Refused);
}

void CallbackGate::NoteDocument(std::string_view document, std::string_view origin,
                                const std::vector<std::string>& ancestors) {
    if (!settings::IsTrustedAddress(origin) || AllTrusted(ancestors)) return;
    // Dropping an entry instead would let its origin count again, so a full map holds every
    // document until NoteTopDocument.
    if (m_held.size() >= kHeldDocuments) {
        m_allHeld = true;
        return;
    }
    m_held.insert_or_assign(std::string(document), OriginOf(origin));
}

void CallbackGate::NoteDocumentGone(std::string_view document) {
    if (const auto it = m_held.find(document); it != m_held.end()) m_held.erase(it);
}

void CallbackGate::NoteVoidReport() {
    m_allHeld = true;
}

bool CallbackGate::AdmitTopNavigation(std::optional<std::string_view> referer, bool playerGesture,
                                      bool programs) {
    const bool trusted = referer && IsTrustedInitiator(*referer);
    if (!trusted && !programs && !playerGesture) return false;
    // Set only when the gesture alone let the navigation through; it waits here because the
    // present page keeps its own standing until replaced.
    m_nextTopStrangers = !trusted && !programs;
    return true;
}

// Must run before the new page's frames report, or their entries are cleared too. m_recent is
// kept.
void CallbackGate::NoteTopDocument() {
    m_held.clear();
    m_allHeld = false;
    m_topStrangers = m_nextTopStrangers;
    m_nextTopStrangers = false;
}

bool CallbackGate::Accepts(std::string_view address,
                           const std::vector<std::string>& ancestors) const {
    // An address without a verdict compares unequal to Admitted, so it is turned down.
    return IsTrustedCodeCallback(address) && Recalled(address) == Verdict::Admitted &&
           AllTrusted(ancestors) && !m_topStrangers;
}
