// Narrow text on Windows: the thread's ANSI code page, whatever the system's is.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/TextConv.h"

namespace {

using platform::NarrowToWide;
using platform::WideToNarrow;

// The thread runs in a locale whose ANSI code page is the one given, for one test.
class AnsiText : public testing::Test {
protected:
    void SetUp() override { m_saved = GetThreadLocale(); }
    void TearDown() override { SetThreadLocale(m_saved); }
    static void UseLocale(LANGID language) {
        ASSERT_TRUE(SetThreadLocale(MAKELCID(language, SORT_DEFAULT)));
    }

private:
    LCID m_saved = 0;
};

TEST_F(AnsiText, FollowsTheThreadsCodePage) {
    UseLocale(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED));
    EXPECT_EQ(platform::LocaleCharset(), "CP936");
    EXPECT_EQ(WideToNarrow(u"启动"), "\xC6\xF4\xB6\xAF");
    EXPECT_EQ(NarrowToWide("\xC6\xF4\xB6\xAF"), u"启动");
    const std::u16string texts[] = {u"", u"abc", u"启动游戏失败，请重新启动！",
                                    std::u16string(u"a\0b", 3), std::u16string(3000, u'启')};
    for (const std::u16string& text : texts) EXPECT_EQ(NarrowToWide(WideToNarrow(text)), text);

    UseLocale(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    EXPECT_EQ(platform::LocaleCharset(), "CP1252");
    EXPECT_EQ(WideToNarrow(u"caf\u00E9"), "caf\xE9");
}

TEST_F(AnsiText, WhatTheSetLacksOrWhatIsBrokenBecomesOneQuestionMark) {
    UseLocale(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED));
    // A surrogate pair is one character; no best fit turns a character into another.
    EXPECT_EQ(WideToNarrow(u"启😀\u0E01动"), "\xC6\xF4??\xB6\xAF");
    EXPECT_EQ(WideToNarrow(u"a\xD800"
                           u"b"),
              "a?b");
    EXPECT_EQ(NarrowToWide("a\x81(b"), u"a?(b");  // a lead byte without its trail
    EXPECT_EQ(NarrowToWide("ab\xC6"), u"ab?");    // cut at the end

    UseLocale(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    EXPECT_EQ(WideToNarrow(u"\u0100"), "?");  // no best fit to 'A'
}

TEST_F(AnsiText, NamedSetsAsIconvNamesThem) {
    EXPECT_EQ(WideToNarrow(u"启😀动", "GBK"), "\xC6\xF4?\xB6\xAF");
    EXPECT_EQ(NarrowToWide("\xC6\xF4\xB6\xAF", "gbk"), u"启动");
    EXPECT_EQ(WideToNarrow(u"启😀", "UTF-8"), "\xE5\x90\xAF\xF0\x9F\x98\x80");
    EXPECT_EQ(NarrowToWide("a\xC3(b", "UTF-8"), u"a?(b");
    EXPECT_EQ(WideToNarrow(u"\u00E9", "CP1252"), "\xE9");
    EXPECT_EQ(WideToNarrow(u"a\u00E9", "NO-SUCH-CHARSET"), "a?");
    EXPECT_EQ(NarrowToWide("a\xE9", "NO-SUCH-CHARSET"), u"a?");
}

}  // namespace
