#include "platform/Font.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/win32/FontNative.h"
#include "platform/win32/WideText.h"

namespace platform {
namespace {

constexpr int kDpi = 96;

std::unique_ptr<Font::Native> Make(std::u16string_view face, double points, int weight,
                                   int charset) {
    if (!(points > 0 && points <= kMaxPointSize)) return nullptr;
    LOGFONTW description{};
    // A negative height is the em height, as a size in points is.
    description.lfHeight = -static_cast<LONG>(std::lround(points * kDpi / 72.0));
    description.lfWeight = weight > FW_DONTCARE ? weight : FW_NORMAL;
    description.lfCharSet = static_cast<BYTE>(charset);
    description.lfQuality = CLEARTYPE_QUALITY;
    // A face the system lacks is matched by the font mapper, within the character set.
    const std::u16string name(face.substr(0, LF_FACESIZE - 1));
    name.copy(reinterpret_cast<char16_t*>(description.lfFaceName), name.size());
    HFONT handle = CreateFontIndirectW(&description);
    if (handle == nullptr) return nullptr;
    auto font = std::make_unique<Font::Native>();
    font->font = handle;
    font->description = description;
    return font;
}

// The character set whose fonts have the character: the program's Chinese for the
// ideographs and their punctuation and full-width forms.
BYTE CharsetFor(char16_t c) {
    if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF)) return SHIFTJIS_CHARSET;
    if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0xAC00 && c <= 0xD7AF)) return HANGUL_CHARSET;
    if ((c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
        (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF))
        return GB2312_CHARSET;
    return DEFAULT_CHARSET;
}

}  // namespace

Font::Native::~Native() {
    if (font != nullptr) ::DeleteObject(font);
    for (const auto& [charset, fallback] : fallbacks) ::DeleteObject(fallback);
}

HFONT win32::FontFor(const Font* font, HDC dc, std::u16string_view text) {
    HFONT handle = HandleOf(font);
    if (handle == nullptr || text.empty()) return handle;
    std::vector<WORD> glyphs(text.size());
    const HGDIOBJ old = SelectObject(dc, handle);
    const DWORD found =
        GetGlyphIndicesW(dc, reinterpret_cast<const wchar_t*>(text.data()),
                         static_cast<int>(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(dc, old);
    if (found == GDI_ERROR) return handle;
    std::size_t missing = 0;
    while (missing < text.size() && (glyphs[missing] != 0xFFFF || text[missing] <= u' ')) ++missing;
    if (missing == text.size()) return handle;
    const BYTE charset = CharsetFor(text[missing]);
    const Font::Native& n = *font->GetNative();
    if (charset == n.description.lfCharSet) return handle;
    auto [at, made] = n.fallbacks.try_emplace(charset, nullptr);
    if (made) {
        LOGFONTW description = n.description;
        description.lfCharSet = charset;
        at->second = CreateFontIndirectW(&description);
    }
    return at->second != nullptr ? at->second : handle;
}

Font::Font() = default;
Font::~Font() = default;

bool Font::CreatePointFont(int pointTenths, std::u16string_view face) {
    DeleteObject();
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
