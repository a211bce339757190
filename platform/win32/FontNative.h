#pragma once
// A platform::Font as GDI takes it.

#include <windows.h>

#include <map>
#include <string_view>

#include "platform/Font.h"

namespace platform {

struct Font::Native {
    Native() = default;
    ~Native();
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    HFONT font = nullptr;
    LOGFONTW description{};
    // The same font in other character sets, made as text needs them (see FontFor).
    mutable std::map<BYTE, HFONT> fallbacks;
};

namespace win32 {

inline HFONT HandleOf(const Font* font) {
    return font != nullptr && font->IsValid() ? font->GetNative()->font : nullptr;
}

// The font to draw text with in dc: the font itself where it has every character, else
// the same size and weight in the character set of the first one it lacks (the font
// mapper's choice there), as text layouts fall back on other fonts and Windows links
// fonts: Arial with Chinese text is drawn in a Chinese font. Null for no font.
HFONT FontFor(const Font* font, HDC dc, std::u16string_view text);

}  // namespace win32
}  // namespace platform
