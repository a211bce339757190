#pragma once
// A platform::Font as GDI takes it.

#include <windows.h>

#include "platform/Font.h"

namespace platform {

struct Font::Native {
    Native() = default;
    ~Native() {
        if (font != nullptr) ::DeleteObject(font);
    }
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    HFONT font = nullptr;
};

namespace win32 {

inline HFONT HandleOf(const Font* font) {
    return font != nullptr && font->IsValid() ? font->GetNative()->font : nullptr;
}

}  // namespace win32
}  // namespace platform
