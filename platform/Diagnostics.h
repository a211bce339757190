#pragma once
// The diagnostic log, "varnosk.log" beside the two logs of the login: one line for each
// event support needs (the start, page loads and their failures, refusals, downloads, the
// launch, the end), each with its time in ISO 8601 (UTC, milliseconds). A TextLog: bounded,
// rotated and escaped like the others. Written from any thread; until it is opened,
// events go nowhere.

#include <string>
#include <string_view>

namespace platform {

inline constexpr const char* kDiagnosticLogName = "varnosk.log";

// Opens the log at path (its directory must exist).
void OpenDiagnosticLog(const std::string& path);
// Appends "<time> <event>".
void Diagnose(std::string_view event);
// A line for the player's terminal: format is written to standard error as it is, and to
// the diagnostic log without its "varnosk: " and its line feed.
void Warn(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "2027-01-02T08:17:03.123Z" for a time in milliseconds since the epoch.
std::string IsoTime(long long millisecondsSinceEpoch);
// An address without its query and fragment (which may hold a code or a password): what
// followed is shown as "?…".
std::string AddressForLog(std::string_view address);

}  // namespace platform
