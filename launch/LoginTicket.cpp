#include "launch/LoginTicket.h"

#include <json/json.h>

#include <iostream>

#include "launch/FileLocations.h"
#include "launch/GameLaunch.h"
#include "launch/LoginGuard.h"
#include "platform/TextConv.h"
#include "platform/TextLog.h"

namespace launch {
namespace {

constexpr const char* kMembers[] = {"uid", "token", "server_id", "other", "sign"};
constexpr std::u16string_view kMask = u"***";

std::u16string Masked(const std::u16string& value) {
    return value.empty() ? value : std::u16string(kMask);
}

std::u16string Join(const std::u16string& token, const TicketFields& f,
                    const std::u16string& sign) {
    return token + u"&" + f.serverId + u"&" + f.other + u"&" + sign;
}

// --- Masking of the received text: a tolerant scan that needs no valid JSON. ---

// Just behind the string literal that starts at i (or the end of an unterminated one).
std::size_t StringEnd(std::string_view t, std::size_t i) {
    for (++i; i < t.size(); ++i) {
        if (t[i] == '\\') {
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
        const std::size_t eol = t.find('\n', i);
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
    while (i < t.size() && std::string_view(",}] \t\r\n/").find(t[i]) == std::string_view::npos)
        ++i;
    return i;
}

bool IsSecretKey(std::string_view literal) {
    Json::Value key;
    Json::Reader reader;
    if (!reader.parse(std::string(literal), key, false) || !key.isString()) return false;
    const std::string name = key.asString();
    return name == "token" || name == "sign";
}

std::string MaskValue(std::string_view value) {
    if (value.empty() || value == "\"\"") return std::string(value);
    if (value.front() == '"') return value.size() > 1 && value.back() == '"' ? "\"***\"" : "\"***";
    return "***";
}

}  // namespace

TicketParse ParseTicket(const std::string& narrowJson) {
    TicketParse result;
    Json::Reader reader;  // default features: comments allowed, any root accepted
    Json::Value root;
    if (!reader.parse(narrowJson, root)) return result;
    result.parsed = true;
    if (!root.isObject()) {
        result.problem = "the ticket is not a JSON object";
        return result;
    }
    std::u16string values[5];
    for (int i = 0; i < 5; ++i) {
        const std::string name = kMembers[i];
        if (!root.isMember(name) || !root[name].isString()) {
            result.problem =
                "member \"" + name + "\" is " + (root.isMember(name) ? "not a string" : "missing");
            return result;
        }
        values[i] = platform::NarrowToWide(root[name].asCString());
    }
    result.fields = TicketFields{values[0], values[1], values[2], values[3], values[4]};
    return result;
}

std::u16string TicketText(const TicketFields& f) {
    return Join(f.token, f, f.sign);
}

std::u16string ArgumentText(const TicketFields& f) {
    return f.uid + u"," + TicketText(f);
}

std::u16string MaskedTicketText(const TicketFields& f) {
    return Join(Masked(f.token), f, Masked(f.sign));
}

std::string MaskTicketSecrets(std::string_view t) {
    std::string out;
    out.reserve(t.size());
    std::size_t i = 0;
    while (i < t.size()) {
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
        if (colon >= t.size() || t[colon] != ':' || !IsSecretKey(literal)) continue;
        const std::size_t value = SkipBlanks(t, colon + 1);
        const std::size_t valueEnd = ValueEnd(t, value);
        out.append(t.substr(i, value - i));
        out.append(MaskValue(t.substr(value, valueEnd - value)));
        i = valueEnd;
    }
    return out;
}

}  // namespace launch

void RunTicketLogin(const std::u16string& json,
                    const std::function<void()>& disconnectElementSinks) {
    RunTicketLogin(json, disconnectElementSinks, GetModuleDir());
}

void RunTicketLogin(const std::u16string& json, const std::function<void()>& disconnectElementSinks,
                    const std::u16string& programDir) {
    const launch::LoginGuard guard("AppLogin");
    if (!guard) return;
    // The log stays open until the launch is over, as the text's one record of it.
    platform::TextLog log(launch::LogFilePath(kTicketLogName));
    const std::string narrow = platform::WideToNarrow(json);
    log.WriteLine(launch::MaskTicketSecrets(narrow));

    const launch::TicketParse ticket = launch::ParseTicket(narrow);
    if (!ticket.parsed) return;  // not JSON: ignored, as the portal contract has it
    if (!ticket.fields) {
        std::cerr << "AppLogin: ticket not used: " << ticket.problem << "\n";
        return;
    }
    log.WriteLine(platform::WideToNarrow(launch::MaskedTicketText(*ticket.fields)));
    SetLaunchArgs(launch::ArgumentText(*ticket.fields));
    StartGameLauncher(programDir);
    if (disconnectElementSinks) disconnectElementSinks();
}
