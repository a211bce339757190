#pragma once
// The ticket road of a login: the JSON login ticket that the portal page hands to
// window.external.AppLogin becomes the launcher's argument text
// "<uid>,<token>&<server_id>&<other>&<sign>", the ticket is logged to "log.txt" in the
// player's state directory, and the game is started.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kTicketLogName = "log.txt";

// What AppLogin's handler runs: logs the received text (line 1), parses it, and for a
// usable ticket logs the ticket text (line 2), stores the argument text, starts the
// launcher and then calls disconnectElementSinks. Text that is not JSON stops after
// line 1, silently; a ticket that is not an object, is nested too deeply, or lacks one
// of the five members as a string, stops there too, with a diagnostic on standard
// error, so the portal stays usable. A ticket whose values would move the argument
// text's fields is refused the same way, and the player is told the login is
// incomplete. The logs hold token and sign only masked.
void RunTicketLogin(const std::u16string& json,
                    const std::function<void()>& disconnectElementSinks);
// The same with the launcher looked for in programDir instead of the program's directory.
void RunTicketLogin(const std::u16string& json, const std::function<void()>& disconnectElementSinks,
                    const std::u16string& programDir);

namespace launch {

struct TicketFields {
    std::u16string uid, token, serverId, other, sign;
};

struct TicketParse {
    bool parsed = false;                 // the text was JSON, of whatever shape
    std::optional<TicketFields> fields;  // the five members, when the ticket is usable
    std::string problem;                 // why a parsed ticket is not usable
};

// Parses the ticket (narrow, in the locale's character set) as the JSON reader with
// its default features does: comments allowed, text after the first value ignored.
// Member values are taken as they are, NULs included, and converted to wide. A text
// nested too deeply for the reader counts as parsed but not usable.
TicketParse ParseTicket(const std::string& narrowJson);

// Why the values cannot travel in the argument text, or "" when they can: a ',' in any
// of them, an '&' in one of the ticket text's four, or a NUL would cut or shift the
// launcher's fields.
std::string SeparatorProblem(const TicketFields& f);

enum class TicketOutcome {
    NotJson,   // ignored
    Unusable,  // not a ticket of the five string members: a diagnostic only
    Refused,   // values that would forge the launcher's fields: the player is told
    Usable,
};

// What one AppLogin call amounts to, before anything is stored or started.
struct TicketLogin {
    TicketOutcome outcome = TicketOutcome::NotJson;
    std::vector<std::string> logLines;  // for the ticket log, in order, secrets masked
    std::string problem;                // for Unusable and Refused
    std::u16string argumentText;        // for Usable
};

TicketLogin ReadTicketLogin(std::u16string_view json);

// token "&" server_id "&" other "&" sign.
std::u16string TicketText(const TicketFields& f);
// uid "," ticket text.
std::u16string ArgumentText(const TicketFields& f);
// The ticket text with a non-empty token and sign shown as "***".
std::u16string MaskedTicketText(const TicketFields& f);

// The received text with the value of every "token" and "sign" member shown as
// "***" (empty strings stay empty), whether or not the text is valid JSON; all else
// is kept as it came.
std::string MaskTicketSecrets(std::string_view text);

}  // namespace launch
