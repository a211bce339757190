/*
 * Builds a pango font description and a language hint from a face, size, weight and character set.
 * Both creators release what the font holds before Make runs, so a rejected size leaves the font
 * empty rather than unchanged. Pango owns its language values, so only the description is freed.
 */
#include "platform/Font.h"

#include <glib.h>

#include <cmath>

#include "platform/Utf8.h"

namespace platform {
namespace {

constexpr int kDpi = 96;

// Rounds to the nearest pixel: 9 points give 12, and 10 points give 13.33, so 13.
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
        default:
            return nullptr;
    }
}

bool Make(std::u16string_view face, double points, int weight, int charset,
          PangoFontDescription** description, PangoLanguage** language) {
    // Checked before anything is allocated, so a refusal leaves both outputs untouched.
    if (!(points > 0 && points <= kMaxPointSize)) return false;
    const std::string family = ToUtf8(face);
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, !family.empty() ? family.c_str() : "Sans");
    // A font's height in points is its em height, as pango's absolute size is.
    pango_font_description_set_absolute_size(d, PointsToPixels(points) * PANGO_SCALE);
    // Pango counts weights on the same scale (400 is normal), so a positive weight passes straight
    // through.
    pango_font_description_set_weight(
        d, weight > FW_DONTCARE ? static_cast<PangoWeight>(weight) : PANGO_WEIGHT_NORMAL);
    *description = d;
    *language = LanguageOfCharset(charset);
    return true;
}

}  // namespace

Font::~Font() {
    DeleteObject();
}

bool Font::CreatePointFont(int pointTenths, std::u16string_view face) {
    DeleteObject();
    // Dividing by 10.0 keeps fractions: 105 is 10.5 points, 14 pixels.
    return Make(face, pointTenths / 10.0, FW_DONTCARE, DEFAULT_CHARSET, &m_description,
                &m_language);
}

bool Font::CreateFont(std::u16string_view face, int points, int weight, int charset) {
    DeleteObject();
    return Make(face, points, weight, charset, &m_description, &m_language);
}

void Font::DeleteObject() {
    if (m_description != nullptr) pango_font_description_free(m_description);
    m_description = nullptr;
    m_language = nullptr;
}

}  // namespace platform
