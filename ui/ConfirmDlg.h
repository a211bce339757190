#pragma once
// The skinned yes/no dialog: borderless, 256 x 110 pixels centred over its owner, a
// bitmap as background, a title and a question in white over it, and two image buttons.
// DoModal returns IDOK after confirm or Enter, IDCANCEL after cancel, Escape or a close
// request. m_nMode picks the question: 0 asks whether to close the game, 1 whether to
// leave for another server; any other mode keeps the template's texts.

#include <optional>

#include "platform/StaticText.h"
#include "ui/PngButton.h"
#include "ui/SkinnedDialog.h"

class CConfirmDlg : public CSkinnedDialog {
public:
    static constexpr int IDD = 172;

    CConfirmDlg();
    ~CConfirmDlg() override;

    int m_nMode = 0;
    CPngButton m_btnOK;
    CPngButton m_btnCancel;
    platform::StaticText m_staticMessage;

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    void OnCommand(int id, int code) override;
    std::optional<platform::COLORREF> SkinTextColor(int id) const override;

private:
    void SetTexts();
};
