#include "launch/LoginTicket.h"

#include <json/json.h>

#include <utility>

#include "platform/TextConv.h"

namespace launch {
namespace {

constexpr const char* kMembers[] = {"uid", "token", "server_id", "other", "sign"};
constexpr std::string_view kMask = "***";

std::string Masked(const std::string& value) {
    return value.empty() ? value : std::string(kMask);
}

std::string Join(const std::string& token, const TicketFields& f, const std::string& sign) {
    return token + "&" + f.serverId + "&" + f.other + "&" + sign;
}

// --- Masking of the received text: a tolerant scan that needs no valid JSON. ---

// Just behind the string literal that starts at i (or the end of an unterminated one).
std::size_t StringEnd(std::string_view t, std::size_t i) {
    for (++i; i < t.size(); ++i) {
        if (t[i] == '\\') {
            // Steps over the escaped character, so \" does not end the string. A backslash at the
            // very end takes i past the text, and the size is returned instead.
            ++i;
        } else if (t[i] == '"') {
            return i + 1;
        }
    }
    return t.size();
}

// Just behind the comment that starts at i, or i when there is none.
std::size_t CommentEnd(std::string_view t, std::size_t i) {
    if (i + 1 >= t.size() || t[i] != '/') return i;
    if (t[i + 1] == '/') {
        // JsonCpp ends such a comment at a carriage return too (an old Mac line end).
        const std::size_t eol = t.find_first_of("\r\n", i);
        return eol == std::string_view::npos ? t.size() : eol;
    }
    if (t[i + 1] == '*') {
        const std::size_t close = t.find("*/", i + 2);
        return close == std::string_view::npos ? t.size() : close + 2;
    }
    return i;
}

std::size_t SkipBlanks(std::string_view t, std::size_t i) {
    while (i < t.size()) {
        if (t[i] == ' ' || t[i] == '\t' || t[i] == '\r' || t[i] == '\n') {
            ++i;
        } else if (const std::size_t end = CommentEnd(t, i); end != i) {
            i = end;
        } else {
            break;
        }
    }
    return i;
}

// Just behind the value that starts at i: a string, a bracketed whole, or a bare word.
std::size_t ValueEnd(std::string_view t, std::size_t i) {
    if (i >= t.size()) return i;
    if (t[i] == '"') return StringEnd(t, i);
    if (t[i] == '{' || t[i] == '[') {
        // Braces and brackets share one count, without a check that they pair up. Strings are
        // skipped whole, so in {"a":"}"} the value ends at the last brace.
        int depth = 0;
        while (i < t.size()) {
            const char c = t[i];
            if (c == '"') {
                i = StringEnd(t, i);
                continue;
            }
            ++i;
            if (c == '{' || c == '[') ++depth;
            if ((c == '}' || c == ']') && --depth == 0) break;
        }
        return i;
    }
    // A slash ends a bare word because a comment may follow it directly.
    while (i < t.size() && std::string_view(",}] \t\r\n/").find(t[i]) == std::string_view::npos)
        ++i;
    return i;
}

bool IsSecretKey(std::string_view literal) {
    Json::Value key;
    Json::Reader reader;
    try {
        if (!reader.parse(std::string(literal), key, false) || !key.isString()) return false;
    } catch (const Json::Exception&) {
        return false;
    }
    const std::string name = key.asString();
    return name == "token" || name == "sign";
}

std::string MaskValue(std::string_view value) {
    if (value.empty() || value == "\"\"") return std::string(value);
    // The size test keeps a lone quote from counting as both opening and closing. An unterminated
    // string is masked without a closing quote, so the log shows it was cut off.
    if (value.front() == '"') return value.size() > 1 && value.back() == '"' ? "\"***\"" : "\"***";
    return "***";
}

}  // namespace

TicketParse ParseTicket(const std::string& narrowJson) {
    TicketParse result;
    Json::Reader reader;  // default features: comments allowed, any root accepted
    Json::Value root;
    try {
        if (!reader.parse(narrowJson, root)) return result;
    } catch (const Json::Exception& e) {
        // The reader gives up on deep nesting by throwing; the text is no ticket then.
        result.parsed = true;
        result.problem = std::string("the ticket cannot be read: ") + e.what();
        return result;
    }
    result.parsed = true;
    if (!root.isObject()) {
        result.problem = "the ticket is not a JSON object";
        return result;
    }
    std::string values[5];
    for (int i = 0; i < 5; ++i) {
        const std::string name = kMembers[i];
        if (!root.isMember(name) || !root[name].isString()) {
            result.problem =
                "member \"" + name + "\" is " + (root.isMember(name) ? "not a string" : "missing");
            return result;
        }
        values[i] = root[name].asString();
    }
    result.fields = TicketFields{values[0], values[1], values[2], values[3], values[4]};
    return result;
}

std::string SeparatorProblem(const TicketFields& f) {
    const std::pair<const char*, const std::string*> values[] = {{kMembers[0], &f.uid},
                                                                 {kMembers[1], &f.token},
                                                                 {kMembers[2], &f.serverId},
                                                                 {kMembers[3], &f.other},
                                                                 {kMembers[4], &f.sign}};
    for (const auto& [name, value] : values) {
        const bool inTicketText = value != &f.uid;
        for (const char c : *value) {
            if (c == ',' || c == '\0' || (inTicketText && c == '&'))
                return std::string("member \"") + name + "\" holds " +
                       (c == '\0'  ? "a NUL"
                        : c == ',' ? "a ','"
                                   : "an '&'");
        }
    }
    return {};
}

TicketLogin ReadTicketLogin(std::u16string_view json) {
    TicketLogin login;
    const std::string narrow = platform::WideToNarrow(json);
    login.logLines.push_back(MaskTicketSecrets(narrow));
    const TicketParse ticket = ParseTicket(narrow);
    if (!ticket.parsed) return login;
    login.problem = ticket.problem;
    if (!ticket.fields) {
        login.outcome = TicketOutcome::Unusable;
        return login;
    }
    login.problem = SeparatorProblem(*ticket.fields);
    if (!login.problem.empty()) {
        login.outcome = TicketOutcome::Refused;
        return login;
    }
    login.outcome = TicketOutcome::Usable;
    login.logLines.push_back(MaskedTicketText(*ticket.fields));
    login.argumentText = ArgumentText(*ticket.fields);
    return login;
}

std::string TicketText(const TicketFields& f) {
    return Join(f.token, f, f.sign);
}

std::string ArgumentText(const TicketFields& f) {
    return f.uid + "," + TicketText(f);
}

std::string MaskedTicketText(const TicketFields& f) {
    return Join(Masked(f.token), f, Masked(f.sign));
}

// Copies the text through, replacing just the value behind a token or sign key at any depth of
// nesting: {"uid":"7","token":"abc"} becomes {"uid":"7","token":"***"}.
std::string MaskTicketSecrets(std::string_view t) {
    std::string out;
    out.reserve(t.size());
    std::size_t i = 0;
    while (i < t.size()) {
        // Comments are copied whole, so a quote inside one does not start a string.
        if (const std::size_t end = CommentEnd(t, i); end != i) {
            out.append(t.substr(i, end - i));
            i = end;
            continue;
        }
        if (t[i] != '"') {
            out += t[i++];
            continue;
        }
        const std::size_t end = StringEnd(t, i);
        const std::string_view literal = t.substr(i, end - i);
        out.append(literal);
        i = end;
        const std::size_t colon = SkipBlanks(t, i);
        // A string that is a value or an ordinary key is already copied; the scan goes on right
        // behind it, so nested keys are still seen.
        if (colon >= t.size() || t[colon] != ':' || !IsSecretKey(literal)) continue;
        const std::size_t value = SkipBlanks(t, colon + 1);
        const std::size_t valueEnd = ValueEnd(t, value);
        // The colon, blanks and comments between key and value are kept as they were.
        out.append(t.substr(i, value - i));
        out.append(MaskValue(t.substr(value, valueEnd - value)));
        i = valueEnd;
    }
    return out;
}

}  // namespace launch
