#pragma once
// The reports that the host's script world sends from each frame, read exactly. Each is
// one JSON text (the engine serialises the message); a report that is not exactly what
// the host's script sends (another type, a member more or less, a string that is not
// valid UTF-8 or holds a NUL, a number out of range) is void, and void means untrusted.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host_reports {

// From a sub-frame: {event: "navigate", url, origin, ancestors: [...], document} when its
// document starts, {event: "document", url} when it has loaded, {event: "gone",
// document} when it goes. document is the document's own token.
struct FrameReport {
    enum class Event { Navigate, Document, Gone };
    Event event = Event::Navigate;
    std::string url;
    std::string origin;
    std::vector<std::string> ancestors;
    std::string document;
};
std::optional<FrameReport> ReadFrameReport(std::string_view json);

// A script dialog about to open, {event: "begin", origin, ancestors: [...]}, one that
// has closed, {event: "end"}, or a file or colour input that the frame's document has
// just been clicked on, {event: "chooser", origin, ancestors: [...]}.
struct DialogReport {
    enum class Event { Begin, End, Chooser };
    Event event = Event::Begin;
    std::string origin;
    std::vector<std::string> ancestors;
};
std::optional<DialogReport> ReadDialogReport(std::string_view json);

// A click on a connected link: {cookie, href}, cookie an integer of 32 bits.
struct LinkReport {
    std::uint32_t cookie = 0;
    std::string href;
};
std::optional<LinkReport> ReadLinkReport(std::string_view json);

// A JSON text that is exactly one string.
std::optional<std::string> ReadJsonString(std::string_view json);

// A frame of a trusted origin whose ancestors are all trusted.
bool IsTrustedFrame(std::string_view origin, const std::vector<std::string>& ancestors);
// Whether a dialog announced by this report may reach the player: a void report, an end
// or none at all may not.
bool IsTrustedDialog(const std::optional<DialogReport>& report);
// The same for a chooser that the report announces.
bool IsTrustedChooser(const std::optional<DialogReport>& report);

}  // namespace host_reports
