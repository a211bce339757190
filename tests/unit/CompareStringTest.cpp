#include <gtest/gtest.h>

#include <ostream>

#include "platform/CompareString.h"

using namespace platform;

namespace {

struct CompareCase {
    const char16_t* a;
    const char16_t* b;
    DWORD flags;
    int expected;
};

void PrintEscaped(const char16_t* s, std::ostream* os) {
    static const char hex[] = "0123456789ABCDEF";
    for (; *s != 0; ++s) {
        if (*s > 0x20 && *s < 0x7F) {
            *os << static_cast<char>(*s);
        } else {
            *os << "\\u" << hex[(*s >> 12) & 15] << hex[(*s >> 8) & 15] << hex[(*s >> 4) & 15]
                << hex[*s & 15];
        }
    }
}

void PrintTo(const CompareCase& c, std::ostream* os) {
    *os << '"';
    PrintEscaped(c.a, os);
    *os << "\"~\"";
    PrintEscaped(c.b, os);
    *os << "\"/" << c.flags << "->" << c.expected;
}

class CompareStringCases : public testing::TestWithParam<CompareCase> {};

TEST_P(CompareStringCases, FoldsWidthOnlyWhenAsked) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, c.flags, c.a, -1, c.b, -1), c.expected)
        << "flags " << c.flags;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompareStringCases,
    testing::Values(CompareCase{u"App", u"App", 0, CSTR_EQUAL},
                    CompareCase{u"App", u"\uFF21\uFF50\uFF50", NORM_IGNOREWIDTH, CSTR_EQUAL},
                    CompareCase{u"App", u"\uFF21\uFF50\uFF50", 0, CSTR_LESS_THAN},
                    CompareCase{u"App", u"app", NORM_IGNOREWIDTH, CSTR_LESS_THAN},
                    CompareCase{u"app", u"\uFF21\uFF50\uFF50", NORM_IGNOREWIDTH, CSTR_GREATER_THAN},
                    CompareCase{u"a b", u"a\u3000b", NORM_IGNOREWIDTH, CSTR_EQUAL},
                    CompareCase{u"\u00A5", u"\uFFE5", NORM_IGNOREWIDTH, CSTR_EQUAL},  // yen sign
                    // Half-width katakana and the voiced mark against the full-width syllable.
                    CompareCase{u"\uFF76\uFF9E", u"\u30AC", NORM_IGNOREWIDTH, CSTR_EQUAL},
                    CompareCase{u"\uFF76", u"\u30AB", NORM_IGNOREWIDTH, CSTR_EQUAL},
                    CompareCase{u"\uFF76", u"\u30AB", 0, CSTR_GREATER_THAN},
                    CompareCase{u"\u00E9", u"e\u0301", 0, CSTR_EQUAL},  // canonical equivalents
                    CompareCase{u"Ap", u"App", NORM_IGNOREWIDTH, CSTR_LESS_THAN},
                    CompareCase{u"", u"", NORM_IGNOREWIDTH, CSTR_EQUAL},
                    CompareCase{u"App", u"App", NORM_IGNOREWIDTH | 0x1, 0}));  // unsupported flag

TEST(CompareString, ComparesOnlyTheGivenLengths) {
    EXPECT_EQ(CompareStringW(0, NORM_IGNOREWIDTH, u"AppLogin", 3, u"\uFF21\uFF50\uFF50ly", 3),
              CSTR_EQUAL);
    EXPECT_EQ(CompareStringW(0, NORM_IGNOREWIDTH, u"xxyyzz", 3, u"xxQ", 3), CSTR_GREATER_THAN);
    EXPECT_EQ(CompareStringW(0, NORM_IGNOREWIDTH, nullptr, 3, u"App", 3), 0);
    EXPECT_EQ(CompareStringW(0, NORM_IGNOREWIDTH, nullptr, 0, u"", 0), CSTR_EQUAL);
}

}  // namespace
