#pragma once
// The ticket road of a login: the JSON login ticket that the portal page hands to
// window.external.AppLogin becomes the launcher's argument text
// "<uid>,<token>&<server_id>&<other>&<sign>" and the lines of the ticket log ("log.txt" in
// the player's state directory). The text is converted once, to the launcher's narrow
// text in the locale's character set, and everything after works on that: the parse, the
// checks, the log lines and the argument text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kTicketLogName = "log.txt";

namespace launch {

// In the launcher's narrow text, as the reader gives them.
struct TicketFields {
    std::string uid, token, serverId, other, sign;
};

struct TicketParse {
    bool parsed = false;                 // the text was JSON, of whatever shape
    std::optional<TicketFields> fields;  // the five members, when the ticket is usable
    std::string problem;                 // why a parsed ticket is not usable
};

// Parses the ticket (narrow, in the locale's character set) as the JSON reader with
// its default features does: comments allowed, text after the first value ignored.
// Member values are taken as they are, NULs included. A text nested too deeply for the
// reader counts as parsed but not usable.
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

// What one AppLogin call amounts to, before anything is stored or started. What the
// handler does with it: logs the lines; ignores NotJson; gives a diagnostic on standard
// error for Unusable and Refused, and for Refused tells the player the login is
// incomplete; stores the argument text of a Usable one and starts the launcher.
struct TicketLogin {
    TicketOutcome outcome = TicketOutcome::NotJson;
    std::vector<std::string> logLines;  // for the ticket log, in order, secrets masked
    std::string problem;                // for Unusable and Refused
    std::string argumentText;           // for Usable, in the launcher's narrow text
};

// json as the page handed it over.
TicketLogin ReadTicketLogin(std::u16string_view json);

// token "&" server_id "&" other "&" sign.
std::string TicketText(const TicketFields& f);
// uid "," ticket text.
std::string ArgumentText(const TicketFields& f);
// The ticket text with a non-empty token and sign shown as "***".
std::string MaskedTicketText(const TicketFields& f);

// The received text with the value of every "token" and "sign" member shown as
// "***" (empty strings stay empty), whether or not the text is valid JSON; all else
// is kept as it came.
std::string MaskTicketSecrets(std::string_view text);

}  // namespace launch
