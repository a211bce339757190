// The ticket road of an AppLogin call up to the launcher's argument word and the masked
// log lines. The input is the page's text in UTF-8.

#include <json/json.h>

#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzStart.h"
#include "launch/CommandLine.h"
#include "launch/LoginTicket.h"
#include "platform/TextConv.h"
#include "platform/TextLog.h"

namespace {

// Used here only as text for the logged command line; this check starts no launcher.
constexpr std::string_view kLauncher = "/opt/varnosk/sorvan_vkr_launch.exe";

// Splitting at n separators gives n + 1 pieces, so ",id^7" gives "" and "id^7", and empty text
// gives one empty piece. The piece counts checked in CheckLaunch therefore also catch a separator
// that slipped in through a field's value.
std::vector<std::string> SplitKeepingEmpty(std::string_view text, char at) {
    std::vector<std::string> pieces;
    for (;;) {
        const std::size_t next = text.find(at);
        // With no separator left, next is npos and substr takes all the rest, so the last piece is
        // stored before the return.
        pieces.emplace_back(text.substr(0, next));
        if (next == std::string_view::npos) return pieces;
        text.remove_prefix(next + 1);
    }
}

// An empty secret stays empty, so the log tells a missing value from a masked one.
std::string MaskedOrEmpty(const std::string& s) {
    return s.empty() ? std::string() : std::string("***");
}

// Where the masked received text still reads as a ticket, its secrets read "***".
void CheckMaskedText(const std::string& masked) {
    Json::Value root;
    Json::Reader reader;
    try {
        // isObject must come before isMember, which JsonCpp allows only on an object or null. The
        // reader itself can throw on very deep nesting, hence the catch.
        if (!reader.parse(masked, root) || !root.isObject()) return;
    } catch (const Json::Exception&) {
        return;
    }
    for (const char* secret : {"token", "sign"}) {
        if (!root.isMember(secret) || !root[secret].isString()) continue;
        const std::string value = root[secret].asString();
        FUZZ_CHECK(value.empty() || value == "***");
    }
}

void CheckRecord(const std::string& line) {
    const std::string record = platform::LogRecord(line);
    FUZZ_CHECK(!record.empty() && record.back() == '\n');
    for (std::size_t i = 0; i + 1 < record.size(); ++i) {
        // Through a signed char, the bytes of a UTF-8 character would be negative and fail the
        // comparison with 0x20.
        const auto c = static_cast<unsigned char>(record[i]);
        FUZZ_CHECK(c >= 0x20 && c != 0x7F);
    }
    FUZZ_CHECK(record.size() <= 4 * platform::kMaxLoggedBytes + 64);
}

// Follows the narrow text the way a launch does and compares the result with the parsed fields.
// With uid "7", token "a", serverId "1", an empty other and sign "b", the word is
// ",id^7,auth_key^a&1&&b": three pieces at the commas, then four at the ampersands, the third of
// them empty.
void CheckLaunch(const launch::TicketFields& f, const std::string& narrow) {
    // A program's argument ends at its first NUL, so one in here would cut the ticket short.
    FUZZ_CHECK(narrow.find('\0') == std::string::npos);
    const std::vector<std::string> parts = launch::LaunchParts(narrow);
    // An empty uid leaves no id part: the launch refuses it as incomplete.
    FUZZ_CHECK(launch::HasLaunchParts(parts) == !f.uid.empty());
    if (!launch::HasLaunchParts(parts)) return;

    const std::string word = launch::ComposeArgumentWord(parts);
    FUZZ_CHECK(word.find('\0') == std::string::npos);
    const std::vector<std::string> fields = SplitKeepingEmpty(word, ',');
    FUZZ_CHECK(fields.size() == 3);
    FUZZ_CHECK(fields[0].empty());
    FUZZ_CHECK(fields[1] == "id^" + f.uid);
    FUZZ_CHECK(fields[2].rfind("auth_key^", 0) == 0);
    const std::vector<std::string> ticket =
        SplitKeepingEmpty(std::string_view(fields[2]).substr(9), '&');
    FUZZ_CHECK(ticket.size() == 4);
    FUZZ_CHECK(ticket[0] == f.token && ticket[1] == f.serverId && ticket[2] == f.other &&
               ticket[3] == f.sign);

    const std::string logged = launch::ComposeCommandLine(kLauncher, launch::MaskSecrets(parts));
    FUZZ_CHECK(logged == "\"" + std::string(kLauncher) + "\" ,id^" + launch::MaskCodeValues(f.uid) +
                             ",auth_key^***");
    CheckRecord(logged);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return FuzzStart(false);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string json = platform::NarrowToWide(FuzzText(data, size), "UTF-8");
    const launch::TicketLogin login = launch::ReadTicketLogin(json);
    const bool usable = login.outcome == launch::TicketOutcome::Usable;
    // The masked received text is always logged; a usable ticket adds a second line with its
    // fields. This check also makes the indexing below valid.
    FUZZ_CHECK(login.logLines.size() == (usable ? 2u : 1u));
    CheckMaskedText(login.logLines[0]);
    for (const std::string& line : login.logLines) CheckRecord(line);
    FUZZ_CHECK(usable == !login.argumentText.empty());
    if (!usable) return 0;

    // The login result carries only the joined text, so the same input is parsed again to get the
    // single fields to compare with.
    const launch::TicketParse t = launch::ParseTicket(platform::WideToNarrow(json));
    FUZZ_CHECK(t.fields.has_value());
    const launch::TicketFields& f = *t.fields;
    FUZZ_CHECK(login.argumentText == launch::ArgumentText(f));
    FUZZ_CHECK(login.logLines[1] == MaskedOrEmpty(f.token) + "&" + f.serverId + "&" + f.other +
                                        "&" + MaskedOrEmpty(f.sign));
    CheckLaunch(f, login.argumentText);
    return 0;
}
