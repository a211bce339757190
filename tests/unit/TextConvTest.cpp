#include <clocale>

#include <gtest/gtest.h>

#include "platform/TextConv.h"

namespace {

using platform::NarrowToWide;
using platform::WideToNarrow;

class TextConv : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(setlocale(LC_ALL, "C.UTF-8"), nullptr); }
    void TearDown() override { setlocale(LC_ALL, "C"); }
};

TEST_F(TextConv, RoundTripsInUtf8Locale) {
    EXPECT_EQ(platform::LocaleCharset(), "UTF-8");
    const std::u16string texts[] = {u"",
                                    u"abc",
                                    u"启动游戏失败，请重新启动！",
                                    u"a😀b",
                                    std::u16string(u"a\0b", 3),
                                    std::u16string(3000, u'启')};
    for (const std::u16string& text : texts) EXPECT_EQ(NarrowToWide(WideToNarrow(text)), text);
    EXPECT_EQ(WideToNarrow(u"启😀"), "\xE5\x90\xAF\xF0\x9F\x98\x80");
}

TEST_F(TextConv, BrokenInputBecomesQuestionMarks) {
    EXPECT_EQ(WideToNarrow(u"a\xD800"
                           u"b"),
              "a?b");                               // a lone surrogate
    EXPECT_EQ(NarrowToWide("a\xC3(b"), u"a?(b");    // a bad sequence is skipped
    EXPECT_EQ(NarrowToWide("ab\xE5\x90"), u"ab?");  // a cut sequence at the end
}

TEST_F(TextConv, UnmappableCharactersBecomeQuestionMarksInAsciiLocale) {
    ASSERT_NE(setlocale(LC_ALL, "C"), nullptr);
    EXPECT_EQ(platform::LocaleCharset(), "ANSI_X3.4-1968");
    // A surrogate pair is one character and gives one '?'.
    EXPECT_EQ(WideToNarrow(u"a\u00E9启😀b"), "a???b");
    EXPECT_EQ(NarrowToWide("a\xFF"
                           "b"),
              u"a?b");
}

TEST_F(TextConv, ConvertsWithNamedCharset) {
    EXPECT_EQ(WideToNarrow(u"启动", "GBK"), "\xC6\xF4\xB6\xAF");
    EXPECT_EQ(NarrowToWide("\xC6\xF4\xB6\xAF", "GBK"), u"启动");
    EXPECT_EQ(WideToNarrow(u"启😀动", "GBK"), "\xC6\xF4?\xB6\xAF");
    // An unknown set falls back to ASCII rather than failing.
    EXPECT_EQ(WideToNarrow(u"a\u00E9", "NO-SUCH-CHARSET"), "a?");
    EXPECT_EQ(NarrowToWide("a\xE9", "NO-SUCH-CHARSET"), u"a?");
}

TEST_F(TextConv, ADecoderThatRefusesTheLastByteStopsThere) {
    // ISO-2022-CN-EXT takes a lone shift-out and only then refuses it: nothing is left to
    // skip, and the conversion must not read on past the text.
    const std::string shiftOut("\x00\x00\x0e", 3);
    EXPECT_EQ(NarrowToWide(shiftOut, "ISO-2022-CN-EXT"), std::u16string(u"\0\0?", 3));
    EXPECT_EQ(NarrowToWide("\x0e", "ISO-2022-CN-EXT"), u"?");
    EXPECT_EQ(NarrowToWide("ab\x0e", "ISO-2022-CN-EXT"), u"ab?");
}

}  // namespace
