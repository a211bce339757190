#include "platform/Font.h"

#include <cmath>
#include <string>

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
    return font;
}

}  // namespace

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
