/*
 * Checks dialog templates in two ways: those loaded by number must match known styles, rectangles,
 * fonts and items, and texts handed straight to the parser must be accepted or refused as a whole.
 * ExpectItems compares a template's items with a table in order, so moving an item in a template
 * counts as a change. Both routes answer with an optional, which each test checks before reading
 * the template. Sizes stay in dialog units except in the test that converts them to pixels.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <span>

#include "platform/DialogTemplate.h"

namespace {

using platform::DialogItem;
using platform::DialogTemplate;
using platform::LoadDialogTemplate;

// The expected values of one item, in the order the tables below list them; the rectangle is in
// dialog units.
struct ItemExpectation {
    int id;
    const char* windowClass;
    std::u16string text;
    std::uint32_t style, exStyle;
    int x, y, cx, cy;
};

void ExpectItems(const DialogTemplate& t, const std::vector<ItemExpectation>& expected) {
    // The counts must agree before the loop, which indexes both lists by the same i.
    ASSERT_EQ(t.items.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const DialogItem& item = t.items[i];
        const ItemExpectation& e = expected[i];
        SCOPED_TRACE("item " + std::to_string(e.id));
        EXPECT_EQ(item.id, e.id);
        EXPECT_EQ(item.windowClass, e.windowClass);
        EXPECT_EQ(item.text, e.text);
        EXPECT_EQ(item.style, e.style);
        EXPECT_EQ(item.exStyle, e.exStyle);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((std::array{item.x, item.y, item.cx, item.cy}),
                  (std::array{e.x, e.y, e.cx, e.cy}));
    }
}

TEST(DialogTemplates, MainWindow102) {
    const auto t = LoadDialogTemplate(102);
    ASSERT_TRUE(t);
    // Popup, visible, 3D look, and the two bits that together make DS_SHELLFONT.
    EXPECT_EQ(t->style, 0x9000004Cu);
    EXPECT_EQ(t->exStyle, WS_EX_APPWINDOW);
    EXPECT_EQ((std::array{t->x, t->y, t->cx, t->cy}), (std::array{0, 0, 561, 386}));
    EXPECT_EQ(t->caption, u"");
    EXPECT_EQ(t->fontFace, u"MS Shell Dlg");
    EXPECT_EQ(t->pointSize, 9);
    EXPECT_TRUE(t->items.empty());
}

TEST(DialogTemplates, BrowserDialog132) {
    const auto t = LoadDialogTemplate(132);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->style, 0x9000004Cu);
    EXPECT_EQ(t->exStyle, 0u);
    EXPECT_EQ((std::array{t->cx, t->cy}), (std::array{387, 333}));
    EXPECT_EQ(t->fontFace, u"MS Shell Dlg");
    // An item's windowClass is either a window class name or, as in the last row, a class
    // identifier in braces; both are kept as plain text.
    ExpectItems(*t, {
                        {1005, "BUTTON", u"", 0x5001018B, 0x20, 366, 0, 14, 16},
                        {1006, "BUTTON", u"", 0x5001008B, 0x20, 347, 0, 13, 14},
                        {1000, "{8856F961-340A-11D0-A96B-00C04FD705A2}", u"", 0x40000000, 0, 0, 17,
                         372, 265},
                    });
}

TEST(DialogTemplates, ConfirmationDialog172) {
    const auto t = LoadDialogTemplate(172);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->style, 0x90080044u);  // popup, visible, system menu, set font, 3D look
    EXPECT_EQ(t->exStyle, 0u);
    EXPECT_EQ((std::array{t->x, t->y, t->cx, t->cy}), (std::array{0, 0, 256, 110}));
    EXPECT_EQ(t->fontFace, u"宋体");
    EXPECT_EQ(t->pointSize, 10);
    EXPECT_EQ(t->weight, 400);
    EXPECT_EQ(t->charset, 134);
    ExpectItems(*t, {
                        {1002, "STATIC", u"Static", 0x50020001, 0x20, 35, 7, 76, 9},
                        {1008, "BUTTON", u"Button1", 0x50010000, 0, 18, 35, 50, 14},
                        {1009, "BUTTON", u"Button2", 0x50010000, 0, 80, 35, 50, 14},
                        {1003, "STATIC", u"确定要退出游戏吗？", 0x50020001, 0x20, 16, 17, 110, 24},
                    });
    // Item looks up by id and gives a pointer, so the test must stop here on null before the next
    // line reads the text.
    ASSERT_NE(t->Item(1003), nullptr);
    EXPECT_EQ(t->Item(1003)->text.back(), u'？');  // the template's own, full-width mark
}

// The download progress window: texts aligned left, centred and right.
TEST(DialogTemplates, DownloadProgressWindow180) {
    const auto t = LoadDialogTemplate(180);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->style, 0x90080044u);
    EXPECT_EQ(t->caption, u"下载游戏启动器");
    // The lowest bits of a STATIC style set the alignment: 0 is left, 1 centred and 2 right. So
    // 0x50020002 on item 1004 puts its text against the right edge.
    ExpectItems(*t, {
                        {1002, "STATIC", u"下载游戏启动器", 0x50020001, 0x20, 50, 7, 60, 9},
                        {1003, "STATIC", u"", 0x50020000, 0x20, 12, 26, 100, 9},
                        {1004, "STATIC", u"", 0x50020002, 0x20, 112, 26, 36, 9},
                        {1007, "STATIC", u"正在连接下载服务器…", 0x50020000, 0x20, 12, 50, 136, 9},
                        {1009, "BUTTON", u"Cancel", 0x50010000, 0, 62, 66, 37, 13},
                    });
}

TEST(DialogTemplates, UnknownIdGivesNothing) {
    EXPECT_FALSE(LoadDialogTemplate(131));
    EXPECT_FALSE(LoadDialogTemplate(-1));
}

// Dialog units scale with the template font: a quarter of its average character width
// across, an eighth of its height down, rounded to nearest and symmetric around zero.
TEST(DialogTemplates, DialogUnitsFollowTheFont) {
    const auto t = LoadDialogTemplate(172);
    ASSERT_TRUE(t);
    // Four units across and eight down give back one character's width and height, so the later
    // checks hold for whatever size the font turns out to have.
    const int charWidth = platform::DialogUnitsToPixelsX(*t, 4);
    const int charHeight = platform::DialogUnitsToPixelsY(*t, 8);
    EXPECT_GE(charWidth, 5);  // a 13-pixel font
    EXPECT_LE(charWidth, 10);
    EXPECT_GE(charHeight, 12);
    EXPECT_LE(charHeight, 20);
    // 400 / 4 is exactly 100 widths, so rounding has no part in it; a width rounded before
    // multiplying would show up here.
    EXPECT_EQ(platform::DialogUnitsToPixelsX(*t, 400), 100 * charWidth);
    EXPECT_EQ(platform::DialogUnitsToPixelsX(*t, -4), -charWidth);
    EXPECT_EQ(platform::DialogUnitsToPixelsY(*t, 0), 0);
}

// Broken templates are "not found": nothing, and no exception (the fuzz target's
// regression cases, and a font at the size limit and just above it).
TEST(DialogTemplates, BrokenTextsGiveNothing) {
    const auto parse = [](const std::string& text) {
        return platform::ParseDialogTemplate(
            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    };
    // A file that cannot be opened reads as an empty string. The emptiness check in the loop
    // catches that, since an empty text might be refused too and let the test pass without its
    // input.
    const auto file = [](const char* name) {
        std::ifstream in(std::string(VARNOSK_SOURCE_DIR) +
                         "/tests/fuzz/regressions/dialog_template/" + name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const char* name : {"deep", "deep-in-items", "huge-font"}) {
        const std::string text = file(name);
        ASSERT_FALSE(text.empty()) << name;
        EXPECT_FALSE(parse(text)) << name;
    }
    // Turns the oversized font into one at the limit: 1000 is accepted and 1001 refused. The file
    // must contain 2000000, because replace throws when find returns npos, and the second edit
    // changes the first 1000 in the text, which has to be the font size.
    std::string atLimit = file("huge-font");
    atLimit.replace(atLimit.find("2000000"), 7, "1000");
    EXPECT_TRUE(parse(atLimit));
    atLimit.replace(atLimit.find("1000"), 4, "1001");
    EXPECT_FALSE(parse(atLimit));
}

// A template's texts are UTF-8: one that is not (a stray byte, an encoded surrogate, an
// overlong form, a code point past U+10FFFF) makes the template invalid; a text ends at a NUL.
TEST(DialogTemplates, TextsMustBeUtf8) {
    // An empty read means that the whole template must be refused, not just its caption.
    struct Case {
        std::string caption;
        std::optional<std::u16string> read;
    };
    const Case cases[] = {
        {"\xe7\x99\xbb\xe5\xbd\x95", u"\u767b\u5f55"},
        {"a\\u0000b", u"a"},
        {"\xff", std::nullopt},
        {"\xed\xa0\x80", std::nullopt},
        {"\xc0\xaf", std::nullopt},
        {"\xf4\x90\x80\x80", std::nullopt},
    };
    for (const Case& c : cases) {
        // Only the caption varies between cases, and the first two show that the rest of the
        // template is valid, so a refusal comes from the caption. It is pasted in unescaped, so a
        // case must not contain a bare quotation mark.
        const std::string text =
            "{\"id\":172,\"style\":[],\"exStyle\":[],\"rect\":[0,0,1,1],"
            "\"caption\":\"" +
            c.caption +
            "\",\"font\":{\"face\":\"SimSun\",\"pointSize\":9,"
            "\"weight\":400,\"charset\":134},\"items\":[]}";
        const std::optional<platform::DialogTemplate> t = platform::ParseDialogTemplate(
            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        // Both sides now agree on having a value, so c.read holds one whenever t does.
        ASSERT_EQ(t.has_value(), c.read.has_value()) << c.caption;
        if (t) EXPECT_EQ(t->caption, *c.read) << c.caption;
    }
}

}  // namespace
