#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "support/CaseName.h"

namespace {

struct Utf8Case : testsupport::NamedCase {
    std::u16string utf16;
    std::string utf8;
    bool roundTrips;  // false where broken input became U+FFFD
};

const Utf8Case kCases[] = {
    {"Empty", u"", "", true},
    {"Ascii", u"abc", "abc", true},
    {"Chinese", u"启动游戏失败",
     "\xE5\x90\xAF\xE5\x8A\xA8\xE6\xB8\xB8\xE6\x88\x8F\xE5\xA4\xB1\xE8\xB4\xA5", true},
    {"SurrogatePair", u"a😀b",
     "a\xF0\x9F\x98\x80"
     "b",
     true},
    {"EmbeddedNul", std::u16string(u"a\0b", 3), std::string("a\0b", 3), true},
    {"LoneHighSurrogate",
     u"a\xD800"
     u"b",
     "a\xEF\xBF\xBD"
     "b",
     false},
    {"LoneLowSurrogate",
     u"a\xDC00"
     u"b",
     "a\xEF\xBF\xBD"
     "b",
     false},
    {"HighSurrogateAtTheEnd", u"ab\xD83D", "ab\xEF\xBF\xBD", false},
    {"SwappedPair", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD", false},
};

class Utf8 : public testing::TestWithParam<Utf8Case> {};

// Never an empty text for a broken one: only the broken unit is replaced.
TEST_P(Utf8, Utf16ToUtf8ReplacesOnlyWhatIsBroken) {
    EXPECT_EQ(platform::ToUtf8(GetParam().utf16), GetParam().utf8);
}

TEST_P(Utf8, Utf8ToUtf16GivesTheTextBack) {
    const Utf8Case& c = GetParam();
    const std::u16string back = platform::FromUtf8(c.utf8);
    if (c.roundTrips)
        EXPECT_EQ(back, c.utf16);
    else
        EXPECT_NE(back.find(u'\xFFFD'), std::u16string::npos);
}

INSTANTIATE_TEST_SUITE_P(Texts, Utf8, testing::ValuesIn(kCases), testsupport::CaseName{});

// Each byte that starts no valid character.
TEST(Utf8Bytes, BrokenUtf8BecomesReplacementCharacters) {
    EXPECT_EQ(platform::FromUtf8("a\xC3(b"), u"a\xFFFD(b");
    EXPECT_EQ(platform::FromUtf8("ab\xE5\x90"), u"ab\xFFFD\xFFFD");
}

}  // namespace
