#pragma once
// The small skinned dialogs (the confirmation, the download's progress window): borderless,
// a bitmap as the whole background, a title in a 12-point font, and texts drawn straight
// over the bitmap in the colours the dialog gives them.

#include <memory>
#include <optional>

#include "platform/Dialog.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/StaticText.h"

class CSkinnedDialog : public platform::Dialog {
public:
    // The title's and the cancel button's controls in both templates.
    static constexpr int IDC_TITLE = 1002;
    static constexpr int IDC_CANCEL = 1009;

    CSkinnedDialog(int templateId, unsigned backgroundBitmap);
    ~CSkinnedDialog() override;

    std::unique_ptr<platform::Image> m_bmpBackground;
    // The title's font; declared before the controls that draw with it.
    platform::Font m_titleFont;
    // Bound by the dialog's DoDataExchange, in its place among the controls.
    platform::StaticText m_staticTitle;

protected:
    // Loads the background and gives the title its font.
    bool OnInitDialog() override;
    // The whole bitmap over the whole client area (one to one at the dialog's size).
    void OnPaint(platform::Canvas& canvas) override;
    std::optional<platform::COLORREF> OnCtlColorStatic(platform::ChildWindow* control,
                                                       platform::CtlColorDC* dc) override;
    // The colour of a static text drawn over the background; none for a control that
    // takes the dialog's usual colours. By default the title is white.
    virtual std::optional<platform::COLORREF> SkinTextColor(int id) const;

private:
    unsigned m_backgroundBitmap;
};
