/*
 * Checks how a font's point size, weight and character set become a Pango description and
 * language, and which installed family real text then ends up with. The first test reads the
 * description through the GTK backend's accessors; the second lays out a sample, so its result
 * depends on the fonts installed on the machine.
 */
#include "platform/Font.h"
#include "platform/gtk/FontNative.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <string>

using platform::Font;

namespace {

// The family fontconfig gives for a font (with its language) for these characters.
std::string ResolvedFamily(const Font& font, const char* sample) {
    // The default font map belongs to Pango and must not be released here, unlike the context and
    // the layout.
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoContext* context = pango_font_map_create_context(map);
    if (platform::gtk::LanguageOf(font) != nullptr)
        pango_context_set_language(context, platform::gtk::LanguageOf(font));
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, platform::gtk::DescriptionOf(font));
    pango_layout_set_text(layout, sample, -1);
    // Just the first run is looked at, so a sample should need one font throughout. The line
    // belongs to the layout and must be read before the layout is released.
    GSList* runs = pango_layout_get_line_readonly(layout, 0)->runs;
    auto* run = runs != nullptr ? static_cast<PangoLayoutRun*>(runs->data) : nullptr;
    std::string family;
    if (run != nullptr) {
        PangoFontDescription* d = pango_font_describe(run->item->analysis.font);
        // The family text belongs to the description, so it is copied before that is freed.
        family = pango_font_description_get_family(d);
        pango_font_description_free(d);
    }
    g_object_unref(layout);
    g_object_unref(context);
    return family;
}

TEST(Font, SizesInPointsAtTheScreensResolution) {
    Font title;
    ASSERT_TRUE(title.CreatePointFont(120, u"Arial"));
    // The size is in tenths of a point: 120 is 12 points, which at 96 dots per inch is 12 * 96 /
    // 72 = 16 pixels.
    EXPECT_EQ(pango_font_description_get_size(platform::gtk::DescriptionOf(title)),
              16 * PANGO_SCALE);
    EXPECT_TRUE(pango_font_description_get_size_is_absolute(platform::gtk::DescriptionOf(title)));
    EXPECT_EQ(platform::gtk::LanguageOf(title), nullptr);

    Font dialog;
    ASSERT_TRUE(dialog.CreateFont(u"宋体", 10, 400, GB2312_CHARSET));
    // 10 points come to 13.33 pixels, and the fraction is dropped.
    EXPECT_EQ(pango_font_description_get_size(platform::gtk::DescriptionOf(dialog)),
              13 * PANGO_SCALE);
    EXPECT_EQ(pango_font_description_get_weight(platform::gtk::DescriptionOf(dialog)),
              PANGO_WEIGHT_NORMAL);
    // Pango keeps one pointer per language tag, so comparing pointers compares the languages.
    EXPECT_EQ(platform::gtk::LanguageOf(dialog), pango_language_from_string("zh-cn"));

    Font none;
    EXPECT_FALSE(none.CreatePointFont(0, u"Arial"));
    EXPECT_FALSE(none.IsValid());
    // Sizes whose pango units would not fit an int make no font.
    EXPECT_FALSE(none.CreateFont(u"Arial", 2000000, 400, DEFAULT_CHARSET));
    EXPECT_FALSE(none.IsValid());
    // A failed creation doesn't spoil the object: the same one takes a font at the largest size
    // allowed.
    ASSERT_TRUE(none.CreateFont(u"Arial", platform::kMaxPointSize, 400, 0));
    EXPECT_EQ(pango_font_description_get_size(platform::gtk::DescriptionOf(none)),
              1333 * PANGO_SCALE);
}

// The faces the dialogs name are absent here; their substitutes must be installed.
TEST(Font, MissingFacesFallBackToInstalledSubstitutes) {
    Font arial, song;
    ASSERT_TRUE(arial.CreatePointFont(120, u"Arial"));
    ASSERT_TRUE(song.CreateFont(u"宋体", 10, 400, GB2312_CHARSET));
    EXPECT_EQ(ResolvedFamily(arial, "Static"), "Liberation Sans");
    EXPECT_EQ(ResolvedFamily(song, "确定要退出游戏吗"), "WenQuanYi Zen Hei");
}

}  // namespace
