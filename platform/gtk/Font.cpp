/*
 * Builds a pango font description and language from a face, size, weight and character set, and
 * holds them as the native side of a Font. Both create methods drop the current font before they
 * call Make, so a refused size leaves no font rather than the old one.
 */
#include "platform/Font.h"

#include <glib.h>

#include <cmath>

#include "platform/Utf8.h"
#include "platform/gtk/FontNative.h"

namespace platform {
namespace {

constexpr int kDpi = 96;

// Rounds to whole pixels: 10.5 points give 14.
int PointsToPixels(double points) {
    return static_cast<int>(std::lround(points * kDpi / 72.0));
}

PangoLanguage* LanguageOfCharset(int charset) {
    switch (charset) {
        case GB2312_CHARSET:
            return pango_language_from_string("zh-cn");
        case 136:  // CHINESEBIG5_CHARSET
            return pango_language_from_string("zh-tw");
        case 128:  // SHIFTJIS_CHARSET
            return pango_language_from_string("ja");
        case 129:  // HANGUL_CHARSET
            return pango_language_from_string("ko");
        // Any other set, not just the default one, leaves the language null.
        default:
            return nullptr;
    }
}

std::unique_ptr<Font::Native> Make(std::u16string_view face, double points, int weight,
                                   int charset) {
    // Written as a negated range so that a NaN is refused as well.
    if (!(points > 0 && points <= kMaxPointSize)) return nullptr;
    const std::string family = ToUtf8(face);
    PangoFontDescription* d = pango_font_description_new();
    // An empty face falls back to the generic sans-serif family.
    pango_font_description_set_family(d, !family.empty() ? family.c_str() : "Sans");
    // A font's height in points is its em height, as pango's absolute size is.
    pango_font_description_set_absolute_size(d, PointsToPixels(points) * PANGO_SCALE);
    // The FW_ weights and pango's share one numeric scale, 400 for normal and 700 for bold, so a
    // cast is enough.
    pango_font_description_set_weight(
        d, weight > FW_DONTCARE ? static_cast<PangoWeight>(weight) : PANGO_WEIGHT_NORMAL);
    auto font = std::make_unique<Font::Native>();
    font->description = d;
    font->language = LanguageOfCharset(charset);
    return font;
}

}  // namespace

Font::Native::~Native() {
    // pango accepts null here, so a Native that was never filled can be destroyed too.
    pango_font_description_free(description);
}

Font::Font() = default;
Font::~Font() = default;

bool Font::CreatePointFont(int pointTenths, std::u16string_view face) {
    DeleteObject();
    // The size comes in tenths of a point: 105 means 10.5.
    m_native = Make(face, pointTenths / 10.0, FW_DONTCARE, DEFAULT_CHARSET);
    return IsValid();
}

bool Font::CreateFont(std::u16string_view face, int points, int weight, int charset) {
    DeleteObject();
    m_native = Make(face, points, weight, charset);
    return IsValid();
}

void Font::DeleteObject() {
    m_native.reset();
}

}  // namespace platform
