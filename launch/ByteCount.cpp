#include "launch/ByteCount.h"

#include <cstdio>

std::u16string FormatByteCount(std::uint64_t bytes) {
    static const char* const kUnits[] = {"KB", "MB", "GB"};
    char text[32];
    if (bytes < 1024) {
        std::snprintf(text, sizeof text, "%llu B", static_cast<unsigned long long>(bytes));
    } else {
        double value = static_cast<double>(bytes) / 1024;
        int unit = 0;
        // Move up a unit before the rounded figure would read 1024.0.
        while (value >= 1023.95 && unit + 1 < 3) {
            value /= 1024;
            ++unit;
        }
        std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
    }
    std::u16string figure(text, text + std::char_traits<char>::length(text));
    // A no-break space: a box that wraps its text never leaves the unit on a line of its own.
    figure[figure.find(u' ')] = u'\u00A0';
    return figure;
}
