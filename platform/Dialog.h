#pragma once
// A dialog: a window made from a dialog template, run modally in a nested loop or
// created modeless as an owned pop-up.

#include <optional>

#include "platform/DialogTemplate.h"
#include "platform/Font.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"

namespace platform {

class ChildWindow;

class Dialog : public Window {
public:
    explicit Dialog(int templateId);
    ~Dialog() override;

    // Runs the dialog modally: creates it (owner: the given window, else the main
    // window, else none), initialises it, shows it and runs a nested loop until
    // EndDialog. Returns the EndDialog code, or -1 when the dialog could not be created
    // or a quit request ended the run. The native window is gone afterwards.
    int DoModal(Window* owner = nullptr);
    // Creates the dialog modeless as an owned pop-up of `owner` and initialises it.
    bool Create(Window* owner);
    void EndDialog(int result);

    int TemplateId() const { return m_templateId; }
    const DialogTemplate* Template() const { return m_template ? &*m_template : nullptr; }
    // A template item's rectangle in client pixels.
    Rect ItemRect(const DialogItem& item) const;
    // The template's font, which the template's controls get; null when it names none.
    const Font* GetFont() const { return m_font.IsValid() ? &m_font : nullptr; }

    void OnClose() override;
    bool OnKeyDown(Key key, unsigned modifiers) override;

protected:
    // Binds controls to members (DDX_Control); called by OnInitDialog.
    virtual void DoDataExchange() {}
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void DDX_Control(int id, ChildWindow& control);

private:
    bool CreateFromTemplate(WindowKind kind, Window* owner);

    int m_templateId;
    std::optional<DialogTemplate> m_template;
    Font m_font;
    ModalLoop* m_modalLoop = nullptr;
    std::optional<int> m_result;
};

}  // namespace platform
