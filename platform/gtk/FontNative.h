#pragma once
// A platform::Font as pango takes it.

#include <pango/pango.h>

#include "platform/Font.h"

namespace platform {

struct Font::Native {
    Native() = default;
    ~Native();
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    PangoFontDescription* description = nullptr;
    // The language the character set stands for (GB2312: Simplified Chinese), which
    // steers the choice of glyphs; null for the default character set.
    PangoLanguage* language = nullptr;
};

namespace gtk {

inline const PangoFontDescription* DescriptionOf(const Font& font) {
    return font.IsValid() ? font.GetNative()->description : nullptr;
}
inline PangoLanguage* LanguageOf(const Font& font) {
    return font.IsValid() ? font.GetNative()->language : nullptr;
}

}  // namespace gtk
}  // namespace platform
