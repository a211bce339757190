/*
 * Builds a window from a template and runs it. Both DoModal and Create go through
 * CreateFromTemplate, then OnInitDialog, whose DoDataExchange binds controls with the template and
 * font made just before. Enter, Escape and closing lead by default to EndDialog, which stores the
 * result and quits DoModal's nested loop, or hides a modeless dialog.
 */
#include "platform/Dialog.h"

#include "platform/ChildWindow.h"

namespace platform {

Dialog::Dialog(int templateId) : m_templateId(templateId) {}

Dialog::~Dialog() = default;

bool Dialog::CreateFromTemplate(WindowKind kind, Window* owner) {
    // An existing window is kept with its template and font, and counts as success.
    if (IsWindow()) return true;
    m_template = LoadDialogTemplate(m_templateId);
    if (!m_template) return false;
    // The template's own style overrides the caller's kind, so even a modal dialog with an owner
    // becomes an application window.
    if ((m_template->exStyle & WS_EX_APPWINDOW) != 0) kind = WindowKind::AppWindow;
    const DialogTemplate& t = *m_template;
    if (!t.fontFace.empty()) m_font.CreateFont(t.fontFace, t.pointSize, t.weight, t.charset);
    const int x = DialogUnitsToPixelsX(t, t.x);
    const int y = DialogUnitsToPixelsY(t, t.y);
    const Rect rect{x, y, x + DialogUnitsToPixelsX(t, t.cx), y + DialogUnitsToPixelsY(t, t.cy)};
    if (!CreateEx(kind, owner, rect)) return false;
    SetExStyle(t.exStyle);
    if (!t.caption.empty()) SetWindowText(t.caption);
    return true;
}

int Dialog::DoModal(Window* owner) {
    if (owner == nullptr) owner = MainWindow();
    // A dialog cannot own itself, and an owner without a native window is dropped; the dialog then
    // runs as an application window.
    if (owner == this || (owner != nullptr && !owner->IsWindow())) owner = nullptr;
    if (!CreateFromTemplate(owner != nullptr ? WindowKind::ModalDialog : WindowKind::AppWindow,
                            owner))
        return -1;

    ModalLoop loop;
    m_modalLoop = &loop;
    // The loop pointer and the empty result must be in place before OnInitDialog, which may itself
    // call EndDialog.
    m_result.reset();
    OnInitDialog();
    // Initialisation that already ended the dialog or destroyed its window skips the loop, so
    // nothing is shown.
    if (!m_result && IsWindow()) {
        ShowWindow(SW_SHOWNORMAL);
        loop.Run();
    }
    m_modalLoop = nullptr;
    DestroyWindow();
    // A quit request outranks any result EndDialog stored.
    if (QuitRequested()) return -1;
    return m_result.value_or(-1);
}

bool Dialog::Create(Window* owner) {
    if (!CreateFromTemplate(WindowKind::OwnedPopup, owner)) return false;
    OnInitDialog();
    if (IsWindow() && (m_template->style & WS_VISIBLE) != 0) ShowWindow(SW_SHOW);
    return IsWindow();
}

void Dialog::EndDialog(int result) {
    m_result = result;
    if (m_modalLoop != nullptr)
        m_modalLoop->Quit();
    else
        ShowWindow(SW_HIDE);
}

Rect Dialog::ItemRect(const DialogItem& item) const {
    if (!m_template) return Rect{};
    const int x = DialogUnitsToPixelsX(*m_template, item.x);
    const int y = DialogUnitsToPixelsY(*m_template, item.y);
    return Rect{x, y, x + DialogUnitsToPixelsX(*m_template, item.cx),
                y + DialogUnitsToPixelsY(*m_template, item.cy)};
}

void Dialog::OnClose() {
    OnCancel();
}

bool Dialog::OnKeyDown(Key key, unsigned) {
    switch (key) {
        case Key::Return:
            OnOK();
            return true;
        case Key::Escape:
            OnCancel();
            return true;
        default:
            return false;
    }
}

bool Dialog::OnInitDialog() {
    DoDataExchange();
    return true;
}

void Dialog::OnOK() {
    EndDialog(IDOK);
}

void Dialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void Dialog::DDX_Control(int id, ChildWindow& control) {
    control.SubclassDlgItem(id, this);
}

// Template items belong to dialogs, so the binding lives with them.
bool ChildWindow::SubclassDlgItem(int id, Dialog* parent) {
    // Both are needed: the template describes the item and the window hosts its widget.
    if (parent == nullptr || parent->Template() == nullptr || !parent->IsWindow()) return false;
    const DialogItem* item = parent->Template()->Item(id);
    if (item == nullptr) return false;
    const NativeControl widget = CreateControlWidget(*item);
    if (widget == nullptr) return false;
    m_style = item->style;
    Attach(parent, id, widget, parent->ItemRect(*item), (item->style & WS_VISIBLE) != 0);
    if (const Font* font = parent->GetFont()) SetFont(font, false);
    // Runs last, so an override finds the control attached and its font set.
    PreSubclassWindow();
    return true;
}

}  // namespace platform
