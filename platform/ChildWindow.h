#pragma once
// A control inside a window's client area: a native control (a GTK widget, a child HWND
// on Windows) placed
// in the parent's client area, positioned in client pixels, notifying the parent through
// OnCommand.

#include <string>
#include <string_view>
#include <vector>

#include "platform/DialogTemplate.h"
#include "platform/NativeHandle.h"
#include "platform/WinTypes.h"

namespace platform {

class Window;
class Dialog;
class Font;

class ChildWindow {
public:
    ChildWindow() = default;
    virtual ~ChildWindow();
    ChildWindow(const ChildWindow&) = delete;
    ChildWindow& operator=(const ChildWindow&) = delete;

    // Creates the control for a template item of the parent dialog (the DDX_Control
    // binding): CreateControlWidget, placement at the item's rectangle, then
    // PreSubclassWindow. Returns false when the item or the widget is missing.
    bool SubclassDlgItem(int id, Dialog* parent);
    // Places an existing native control (taking a reference) as control `id` of `parent`.
    void Attach(Window* parent, int id, NativeControl control, const Rect& clientRect,
                bool visible);
    void DestroyWindow();

    bool IsWindow() const { return m_widget != nullptr; }
    NativeControl GetSafeHwnd() const { return m_widget; }
    int GetDlgCtrlID() const { return m_id; }
    Window* GetParent() const { return m_parent; }

    // Rectangle in the parent's client coordinates (design units), where it lies in the
    // parent's logical pixels (at the parent's scale), and on the screen.
    Rect GetClientRectInParent() const { return m_rect; }
    Rect PlacedRect() const;
    Rect GetWindowRect() const;
    // The parent's scale changed: the control takes its place anew.
    virtual void OnScaleChanged();
    double Scale() const;
    void MoveWindow(int x, int y, int width, int height, bool repaint = true);
    void MoveWindow(const Rect& rect, bool repaint = true);
    // Raises the control above its siblings (for drawing and for input).
    void BringToTop();
    bool ShowWindow(int showCommand);
    // The name assistive technologies read for the control (a button without text has
    // none of its own).
    void SetAccessibleName(std::u16string_view name);
    // Gives the control the keyboard focus and makes its window the active one.
    void SetFocus();
    bool IsWindowVisible() const;
    void Invalidate();

    // The part of the control that its paint covers, as rectangles of control pixels: by
    // default all of it.
    virtual std::vector<Rect> CreatePaintedRegion();

    // Sends a notification (e.g. BN_CLICKED) to the parent as a command.
    void NotifyParent(int code);

    // The font the control draws its text with (WM_SETFONT); not owned, it must outlive
    // the control. Controls without text ignore it. A dialog hands its own font to the
    // controls of its template.
    virtual void SetFont(const Font* font, bool redraw = true);
    // The cursor the pointer shows anywhere over the control, by name ("pointer" is the
    // hand); kept when the control's native window is made again (BringToTop does that).
    void SetCursor(const char* cursorName);

    // Style bits from the template item; PreSubclassWindow may change them.
    std::uint32_t GetStyle() const { return m_style; }
    void ModifyStyle(std::uint32_t remove, std::uint32_t add) {
        m_style = (m_style & ~remove) | add;
    }

protected:
    // The native control for a template item; the default is an empty drawing area.
    virtual NativeControl CreateControlWidget(const DialogItem& item);
    virtual void PreSubclassWindow() {}
    // The native control that takes the keyboard for the control.
    virtual NativeControl FocusWidget() const { return m_widget; }
    // The backend's handlers of the native control, which the control kinds share.
    struct Signals;

private:
    void ApplyCursor();
    void Place();

    Window* m_parent = nullptr;
    NativeControl m_widget = nullptr;
    int m_id = 0;
    Rect m_rect;
    std::uint32_t m_style = 0;
    std::string m_cursor;
};

}  // namespace platform
