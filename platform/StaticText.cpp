// What a static text control keeps is the same everywhere; its drawing is the backend's.

#include "platform/StaticText.h"

namespace platform {

void StaticText::SetWindowText(std::u16string_view text) {
    m_text = text;
    Invalidate();
}

void StaticText::SetFont(const Font* font, bool redraw) {
    // Only the pointer is kept, so the font must live as long as Paint may use it.
    m_font = font;
    if (redraw) Invalidate();
}

}  // namespace platform
