/*
 * Checks the result codes of CompareStringW, with and without folding full-width and half-width
 * forms together. The table passes whole texts, and the last test passes explicit lengths and null
 * pointers. A result of 0 means the call failed, and it is distinct from the three codes for less,
 * equal and greater.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "platform/CompareString.h"
#include "support/CaseName.h"

using namespace platform;

namespace {

// The expected value is one of the CSTR_ results, or 0 where the call has to refuse its arguments.
struct CompareCase : testsupport::NamedCase {
    const char16_t* a;
    const char16_t* b;
    DWORD flags;
    int expected;
};

class CompareStringCases : public testing::TestWithParam<CompareCase> {};

TEST_P(CompareStringCases, FoldsWidthOnlyWhenAsked) {
    const CompareCase& c = GetParam();
    // A length of -1 means the text runs to its terminating zero.
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, c.flags, c.a, -1, c.b, -1), c.expected)
        << "flags " << c.flags;
}

// Without the width flag, U+FF21 sorts after 'A' and U+FF76 after U+30AB, as their code points do.
// Case is never folded here, and upper case comes first. The composed and decomposed é are equal
// even with no flag set.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompareStringCases,
    testing::Values(
        CompareCase{"same text", u"App", u"App", 0, CSTR_EQUAL},
        CompareCase{"full width folded", u"App", u"\uFF21\uFF50\uFF50", NORM_IGNOREWIDTH,
                    CSTR_EQUAL},
        CompareCase{"full width kept", u"App", u"\uFF21\uFF50\uFF50", 0, CSTR_LESS_THAN},
        CompareCase{"case counts", u"App", u"app", NORM_IGNOREWIDTH, CSTR_LESS_THAN},
        CompareCase{"case counts in full width", u"app", u"\uFF21\uFF50\uFF50", NORM_IGNOREWIDTH,
                    CSTR_GREATER_THAN},
        CompareCase{"ideographic space", u"a b", u"a\u3000b", NORM_IGNOREWIDTH, CSTR_EQUAL},
        CompareCase{"yen sign", u"\u00A5", u"\uFFE5", NORM_IGNOREWIDTH, CSTR_EQUAL},
        // Half-width katakana and the voiced mark against the full-width syllable.
        CompareCase{"half width voiced katakana", u"\uFF76\uFF9E", u"\u30AC", NORM_IGNOREWIDTH,
                    CSTR_EQUAL},
        CompareCase{"half width katakana folded", u"\uFF76", u"\u30AB", NORM_IGNOREWIDTH,
                    CSTR_EQUAL},
        CompareCase{"half width katakana kept", u"\uFF76", u"\u30AB", 0, CSTR_GREATER_THAN},
        CompareCase{"canonical equivalents", u"\u00E9", u"e\u0301", 0, CSTR_EQUAL},
        CompareCase{"prefix is less", u"Ap", u"App", NORM_IGNOREWIDTH, CSTR_LESS_THAN},
        CompareCase{"both empty", u"", u"", NORM_IGNOREWIDTH, CSTR_EQUAL},
        CompareCase{"unsupported flag", u"App", u"App", NORM_IGNOREWIDTH | 0x1, 0}),
    testsupport::CaseName{});

TEST(CompareString, ComparesOnlyTheGivenLengths) {
    // Only "App" is compared on each side; the tails "Login" and "ly" differ and must not count.
    EXPECT_EQ(CompareStringW(0, NORM_IGNOREWIDTH, u"AppLogin", 3, u"\uFF21\uFF50\uFF50ly", 3),
              CSTR_EQUAL);
    // Compares "xxy" with "xxQ", which the third character decides: 'y' sorts after 'Q'.
    EXPECT_EQ(CompareStringW(0, NORM_IGNOREWIDTH, u"xxyyzz", 3, u"xxQ", 3), CSTR_GREATER_THAN);
    // A null text with a length is an error, while a null text of length 0 counts as an empty one.
    EXPECT_EQ(CompareStringW(0, NORM_IGNOREWIDTH, nullptr, 3, u"App", 3), 0);
    EXPECT_EQ(CompareStringW(0, NORM_IGNOREWIDTH, nullptr, 0, u"", 0), CSTR_EQUAL);
}

}  // namespace
