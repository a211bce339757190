#include "platform/TextLog.h"

#include <cstdio>

namespace platform {
namespace {

void AppendEscaped(std::string& out, char c) {
    switch (c) {
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
    }
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F) {
        out += c;
        return;
    }
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02X", u);
    out += hex;
}

}  // namespace

std::string LogRecord(std::string_view line) {
    const std::string_view kept = line.substr(0, kMaxLoggedBytes);
    std::string record;
    record.reserve(kept.size() + 48);
    for (char c : kept) AppendEscaped(record, c);
    if (kept.size() < line.size())
        record += " [cut, " + std::to_string(line.size()) + " bytes in all]";
    record += '\n';
    return record;
}

}  // namespace platform
