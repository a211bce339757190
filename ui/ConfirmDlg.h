#pragma once
// The skinned yes/no dialog: borderless, 256 x 110 pixels centred over its owner, a
// bitmap as background, a title and a question in white over it, and two image buttons.
// DoModal returns IDOK after confirm or Enter, IDCANCEL after cancel, Escape or a close
// request. m_nMode picks the question: 0 asks whether to close the game, 1 whether to
// leave for another server; any other mode keeps the template's texts.

#include <memory>
#include <optional>

#include "platform/Dialog.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/StaticText.h"
#include "ui/PngButton.h"

class CConfirmDlg : public platform::Dialog {
public:
    static constexpr int IDD = 172;

    CConfirmDlg();
    ~CConfirmDlg() override;

    int m_nMode = 0;
    CPngButton m_btnOK;
    CPngButton m_btnCancel;
    std::unique_ptr<platform::Image> m_bmpBackground;
    // The title's font; declared before the controls that draw with it.
    platform::Font m_titleFont;
    platform::StaticText m_staticTitle;
    platform::StaticText m_staticMessage;

    void OnCommand(int id, int code) override;
    void OnPaint(cairo_t* cr) override;
    std::optional<platform::COLORREF> OnCtlColorStatic(platform::ChildWindow* control,
                                                       platform::CtlColorDC* dc) override;

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;

private:
    void SetTexts();
};
