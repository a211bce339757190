// A number in protocol text reads as C's strtod reads it in the C locale, whatever the
// program's locale: the page sends non-finite numbers this way, and a stranger anything.

#include "platform/AsciiNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/CaseName.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct NumberCase : testsupport::NamedCase {
    const char* text;
    double value;  // NaN: a NaN expected
};

const NumberCase kCases[] = {
    {"JavaScript's NaN", "NaN", std::nan("")},
    {"JavaScript's Infinity", "Infinity", kInf},
    {"JavaScript's minus Infinity", "-Infinity", -kInf},
    {"decimal after white space", " \t1.5", 1.5},
    {"explicit plus", "+5", 5},
    {"exponent", "-2e3", -2000},
    {"hexadecimal", "0x1A", 26},
    {"hexadecimal fraction and exponent", "0x.8p1", 1},
    {"hexadecimal exponent without digits", "0x5p+-9", 5},
    {"bare hexadecimal prefix", "0x", 0},
    {"digits before other text", "12abc", 12},
    {"exponent without digits", "1e+", 1},
    {"no number", "abc", 0},
    {"empty", "", 0},
    {"two signs", "+-5", 0},
    {"overflow", "1e999", kInf},
    {"negative overflow", "-1e999", -kInf},
    {"overflow by its digits", "0.001e312", kInf},
    {"underflow", "1e-999", 0},
    {"smallest subnormal", "4.9e-324", 4.9e-324},
};

class AsciiNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(AsciiNumber, ReadsAsStrtodInTheCLocale) {
    const double value = platform::AsciiToDouble(GetParam().text);
    if (std::isnan(GetParam().value))
        EXPECT_TRUE(std::isnan(value)) << value;
    else
        EXPECT_EQ(value, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Table, AsciiNumber, testing::ValuesIn(kCases), testsupport::CaseName());

}  // namespace
