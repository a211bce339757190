#include "platform/TextLog.h"

#include <cstdio>

namespace platform {
namespace {

void AppendHex(std::string& out, unsigned char u) {
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02X", u);
    out += hex;
}

// Escapes line[i] (and the byte after it, for a C1 control) and returns the bytes used.
std::size_t AppendEscaped(std::string& out, std::string_view line, std::size_t i) {
    const char c = line[i];
    switch (c) {
        case '\n':
            out += "\\n";
            return 1;
        case '\r':
            out += "\\r";
            return 1;
        case '\t':
            out += "\\t";
            return 1;
        case '\\':
            out += "\\\\";
            return 1;
        default:
            break;
    }
    const auto u = static_cast<unsigned char>(c);
    // U+0080 to U+009F in UTF-8: terminals take some of them (CSI, OSC) as escapes.
    if (u == 0xC2 && i + 1 < line.size()) {
        const auto next = static_cast<unsigned char>(line[i + 1]);
        if (next >= 0x80 && next <= 0x9F) {
            AppendHex(out, u);
            AppendHex(out, next);
            return 2;
        }
    }
    if (u >= 0x20 && u != 0x7F) {
        out += c;
        return 1;
    }
    AppendHex(out, u);
    return 1;
}

}  // namespace

std::string LogRecord(std::string_view line) {
    const std::string_view kept = line.substr(0, kMaxLoggedBytes);
    std::string record;
    record.reserve(kept.size() + 48);
    for (std::size_t i = 0; i < kept.size();) i += AppendEscaped(record, kept, i);
    if (kept.size() < line.size())
        record += " [cut, " + std::to_string(line.size()) + " bytes in all]";
    record += '\n';
    return record;
}

}  // namespace platform
