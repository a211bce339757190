#pragma once
// A font for the text of controls: the stand-in for a font object (face, height, weight,
// character set), described for pango. Sizes follow the screen's 96 dots per inch, as the
// program works in physical pixels.

#include <pango/pango.h>

#include <string_view>

namespace platform {

inline constexpr int FW_DONTCARE = 0;
inline constexpr int FW_NORMAL = 400;
inline constexpr int DEFAULT_CHARSET = 1;
inline constexpr int GB2312_CHARSET = 134;
// The largest size a font is made in, in points: far above any control's, and small
// enough that its size in pango units stays within an int.
inline constexpr int kMaxPointSize = 1000;

class Font {
public:
    Font() = default;
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // A face at a size in tenths of a point, default weight and character set. Sizes
    // outside (0, kMaxPointSize] make no font.
    bool CreatePointFont(int pointTenths, std::u16string_view face);
    // A face at a size in points with a weight (0: default) and a character set. A face
    // the system lacks is replaced by fontconfig's match for it.
    bool CreateFont(std::u16string_view face, int points, int weight, int charset);
    void DeleteObject();

    bool IsValid() const { return m_description != nullptr; }
    const PangoFontDescription* Description() const { return m_description; }
    // The language the character set stands for (GB2312: Simplified Chinese), which
    // steers the choice of glyphs; null for the default character set.
    PangoLanguage* Language() const { return m_language; }

private:
    PangoFontDescription* m_description = nullptr;
    PangoLanguage* m_language = nullptr;
};

}  // namespace platform
