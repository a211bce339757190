#pragma once
// The ticket road of a login: the JSON login ticket that the portal page hands to
// window.external.AppLogin becomes the launcher's argument text
// "<uid>,<token>&<server_id>&<other>&<sign>", the ticket is logged to "log.txt" in the
// player's state directory, and the game is started.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

inline constexpr const char* kTicketLogName = "log.txt";

// What AppLogin's handler runs: logs the received text (line 1), parses it, and for a
// usable ticket logs the ticket text (line 2), stores the argument text, starts the
// launcher and then calls disconnectElementSinks. Text that is not JSON stops after
// line 1, silently; a ticket that is not an object, or lacks one of the five members
// as a string, stops there too, with a diagnostic on standard error, so the portal
// stays usable. The logs hold token and sign only masked.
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
// Member values are taken as they are and converted to wide.
TicketParse ParseTicket(const std::string& narrowJson);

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
