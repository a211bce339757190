#include "platform/AsciiNumber.h"

#include <charconv>
#include <cmath>
#include <cstddef>

#include "platform/AsciiText.h"

namespace platform {

namespace {

constexpr bool IsCSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr bool IsDigit(char c, bool hex) {
    return hex ? IsAsciiHexDigit(c) : c >= '0' && c <= '9';
}

// Whether a number too large or too small to hold is too large: its first significant
// digit lies before the point once the exponent is applied.
bool Overflows(std::string_view number, bool hex) {
    std::size_t i = 0;
    long digits =
        0;  // of the whole part from the first significant one; negative: zeros after the point
    bool significant = false;
    for (; i < number.size() && IsDigit(number[i], hex); ++i) {
        significant = significant || number[i] != '0';
        if (significant) ++digits;
    }
    if (i < number.size() && number[i] == '.') {
        for (++i; i < number.size() && IsDigit(number[i], hex); ++i) {
            if (significant) continue;
            if (number[i] != '0')
                significant = true;
            else
                --digits;
        }
    }
    long exponent = 0;
    if (i < number.size() && AsciiToLower(number[i]) == (hex ? 'p' : 'e')) {
        ++i;
        const bool negative = i < number.size() && number[i] == '-';
        if (i < number.size() && (number[i] == '-' || number[i] == '+')) ++i;
        for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i)
            if (exponent < 100000) exponent = exponent * 10 + (number[i] - '0');
        if (negative) exponent = -exponent;
    }
    return (hex ? digits * 4 : digits) + exponent > 0;
}

}  // namespace

double AsciiToDouble(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::string_view number = text.substr(i);
    // from_chars reads a minus sign of its own, which strtod would not read a second time.
    if (!number.empty() && number[0] == '-') return 0;
    auto format = std::chars_format::general;
    if (number.size() > 2 && number[0] == '0' && AsciiToLower(number[1]) == 'x' &&
        (IsAsciiHexDigit(number[2]) ||
         (number[2] == '.' && number.size() > 3 && IsAsciiHexDigit(number[3])))) {
        number.remove_prefix(2);
        format = std::chars_format::hex;
        // An exponent without digits is not read (libstdc++ would take "p+-9" for one).
        const std::size_t p = number.find_first_of("pP");
        const std::size_t digit =
            p == std::string_view::npos
                ? p
                : p + 1 + (p + 1 < number.size() && (number[p + 1] == '+' || number[p + 1] == '-'));
        if (p != std::string_view::npos &&
            (digit >= number.size() || number[digit] < '0' || number[digit] > '9'))
            number = number.substr(0, p);
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), value, format);
    if (error == std::errc::result_out_of_range)
        value = Overflows(number, format == std::chars_format::hex) ? HUGE_VAL : 0.0;
    else if (error != std::errc())
        return 0;  // no number at all, whatever the sign
    return negative ? -value : value;
}

}  // namespace platform
