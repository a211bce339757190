#pragma once
// A font for the text of controls: the stand-in for a font object (face, height, weight,
// character set), described for the toolkit's text layout. Sizes follow the screen's 96 dots per
// inch, as the program works in physical pixels.

#include <memory>
#include <string_view>

#include "platform/WinTypes.h"

namespace platform {

// The largest size a font is made in, in points: far above any control's, and small
// enough that its size in pango units stays within an int.
inline constexpr int kMaxPointSize = 1000;

class Font {
public:
    Font();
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

    bool IsValid() const { return m_native != nullptr; }

    // The backend's form of the font (a pango font description and language with GTK, an
    // HFONT on Windows).
    struct Native;
    const Native* GetNative() const { return m_native.get(); }

private:
    std::unique_ptr<Native> m_native;
};

}  // namespace platform
