#pragma once
// A static text control: draws its text in the font it was given, aligned as
// its style says (SS_LEFT, SS_CENTER, SS_RIGHT), wrapped at the control's width and
// clipped to its rectangle. Its colours come from the parent's OnCtlColorStatic. Like a
// static of the framework it takes no mouse input: it has no native window of its own
// (on Windows its window hands every hit test on, HTTRANSPARENT), so clicks reach whatever
// lies beneath.

#include <string>
#include <string_view>

#include "platform/ChildWindow.h"

namespace platform {

class StaticText : public ChildWindow {
public:
    StaticText() = default;
    ~StaticText() override;

    void SetWindowText(std::u16string_view text);
    const std::u16string& GetWindowText() const { return m_text; }
    void SetFont(const Font* font, bool redraw = true) override;
    const Font* GetFont() const { return m_font; }

protected:
    // The template item's text becomes the control's text.
    NativeControl CreateControlWidget(const DialogItem& item) override;

private:
    struct Signals;

    std::u16string m_text;
    const Font* m_font = nullptr;
};

}  // namespace platform
