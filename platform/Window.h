#pragma once
// A top-level window: the stand-in for a framework window, backed by the toolkit's
// top-level window (GTK on X11 today). The handlers keep the framework's names so that the windows
// built on it read the same; positions and sizes are physical pixels in screen coordinates.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Keys.h"
#include "platform/NativeHandle.h"
#include "platform/WinTypes.h"

namespace platform {

class ChildWindow;

// The background of a window whose OnCtlColor gives none.
inline constexpr COLORREF kDefaultBackground = RGB(240, 240, 240);

// What a static control's colour request sets up for its text (the device-context part
// of the request): the text colour.
struct CtlColorDC {
    COLORREF textColor = RGB(0, 0, 0);
};

enum class WindowKind {
    AppWindow,    // has a taskbar entry; no owner
    OwnedPopup,   // follows its owner: no taskbar entry, minimised and restored with it
    ModalDialog,  // transient for its owner, which takes no input while it runs
};

// Where an owned pop-up keeps itself in the stacking order whenever it changes.
enum class PopupStacking {
    AboveOwner,           // just above its owner
    AboveOwnerAndPopups,  // above its owner and the owner's other pop-ups, but below any
                          // modal window of the program (a question) while one is shown
};

class Window {
public:
    Window();
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates the native window, hidden, at the given screen rectangle. Calls OnCreate;
    // returns false (and creates nothing) when that answers -1.
    bool CreateEx(WindowKind kind, Window* owner, const Rect& rect);
    void DestroyWindow();

    bool IsWindow() const;
    NativeWindow GetSafeHwnd() const;
    Window* GetOwner() const { return m_owner; }
    WindowKind Kind() const { return m_kind; }

    void SetWindowText(std::u16string_view text);
    std::u16string GetWindowText() const;
    void SetIcon(const Image& icon, bool big);
    // The name assistive technologies read for the window (its accessible object).
    void SetAccessibleName(std::u16string_view name);

    // Gives the window the keyboard focus and makes it the active one.
    void SetActiveWindow();

    // The window's scale factor (at most 1): design units of its controls, its layered
    // appearance and its painting to its logical pixels. A window starts at its owner's;
    // a change reaches the owned pop-ups and re-places the controls.
    double Scale() const { return m_scale; }
    void SetScale(double scale);
    int Scaled(int designLength) const;

    Rect GetWindowRect() const;
    Rect GetClientRect() const;
    void MoveWindow(int x, int y, int width, int height, bool repaint = true);
    void MoveWindow(const Rect& rect, bool repaint = true);
    // Returns whether the window was visible before.
    bool ShowWindow(int showCommand);
    bool IsWindowVisible() const;
    bool IsIconic() const;
    // Brings the window up with the focus, restored when minimised, and its owned pop-ups
    // above it; time is that of the user action that asked (X server time). A window not
    // shown yet is left as it is.
    void BringToFront(std::uint32_t time);
    // Centres over the owner (or alternateOwner), or on the screen's work area.
    void CenterWindow(Window* alternateOwner = nullptr);
    void Invalidate();
    void EnableWindow(bool enable);

    // Extended style (the GWL_EXSTYLE stand-in). WS_EX_LAYERED makes the window's
    // appearance only what the layered calls below give it.
    std::uint32_t GetExStyle() const { return m_exStyle; }
    void SetExStyle(std::uint32_t exStyle);
    int ExStyleWrites() const { return m_exStyleWrites; }

    // The layered appearance, see UpdateLayeredWindow and SetLayeredWindowAttributes. The
    // size is in design units: the window takes it at its scale.
    void SetLayeredSurface(const Image& premultipliedArgb32, Point dst, Size size);
    void SetColorKey(COLORREF key);
    // A copy of the layered appearance's pixels (kept in this process until the window is
    // first drawn, by the window system from then on); null when there is none.
    std::unique_ptr<Image> LayeredImage() const;
    std::optional<COLORREF> ColorKey() const { return m_colorKey; }
    // Recomputes the input shape (and, without a compositor, the window's shape).
    void UpdateShape();

    // The owned pop-up's stacking rule (AboveOwner unless set), and a check of its place
    // soon, as after a change of the stacking order.
    void SetPopupStacking(PopupStacking stacking) { m_popupStacking = stacking; }
    void RestackSoon();
    // Moves follower so that its top-left corner lies at this window's, keeping its size:
    // how two windows laid over each other move together.
    void CarryAlong(Window& follower) const;
    // While on, this window moves by as much as its owner moves.
    void MoveWithOwner(bool on);

    // Runs callback once the window's first frame has been drawn and handed to the window
    // system, or at once when that has happened already. Callbacks still waiting when the
    // native window is destroyed are dropped.
    void CallAfterFirstFrame(std::function<void()> callback);
    bool FirstFrameShown() const;

    // The child controls, in their stacking order (bottom first).
    const std::vector<ChildWindow*>& Children() const { return m_children; }
    ChildWindow* GetDlgItem(int id) const;

    // Window messages as the layer delivers them; public so that child controls and the
    // message loop can reach them, overridden by the windows.
    virtual int OnNcHitTest(Point screen);
    virtual void OnMove(int x, int y);
    virtual void OnShowWindow(bool show, int status);
    virtual void OnPaint(Canvas& canvas);
    // Background colour for the window itself (control null) or for a child control.
    virtual std::optional<COLORREF> OnCtlColor(ChildWindow* control);
    // A static text control asks how to draw: it fills itself with the colour returned,
    // or paints no background at all (its text lies over the window's own pixels) when
    // nothing is returned, and draws its text as dc says. By default: black text on the
    // colour OnCtlColor gives the control, else the window's background.
    virtual std::optional<COLORREF> OnCtlColorStatic(ChildWindow* control, CtlColorDC* dc);
    virtual void OnClose();
    // modifiers: the held modifier keys (kModifier...).
    virtual bool OnKeyDown(Key key, unsigned modifiers);
    virtual void OnCommand(int id, int code);
    virtual int OnCreate();
    virtual void OnDestroy();

protected:
    // The default processing of a hit test: the client area inside the window.
    int DefaultHitTest(Point screen) const;

private:
    friend class ChildWindow;
    // The backend's part: the native window, its client area and what watches them.
    struct Native;
    void AddChild(ChildWindow* child);
    void RemoveChild(ChildWindow* child);
    void RaiseChild(ChildWindow* child);
    void FollowOwner(bool ownerIconic);
    void KeepAboveOwner();
    void MoveByOwnersMove();
    void FixSize(int width, int height);
    void QueryPosition();
    void SetPosition(Point p);
    void PassFocusToPopup();
    void Destroyed();

    std::unique_ptr<Native> m_native;
    Window* m_owner = nullptr;
    WindowKind m_kind = WindowKind::AppWindow;
    std::vector<Window*> m_ownedPopups;
    bool m_hiddenWithOwner = false;
    std::optional<std::uint32_t> m_presentOnRestore;  // asked forward while hidden with the owner
    PopupStacking m_popupStacking = PopupStacking::AboveOwner;
    std::optional<Point> m_ownerOrigin;  // where the owner was at its last move
    std::vector<ChildWindow*> m_children;
    std::u16string m_text;

    Rect m_rect;  // last known screen rectangle
    double m_scale = 1;
    std::optional<Point> m_reportedPos;
    std::uint32_t m_exStyle = 0;
    int m_exStyleWrites = 0;
    std::optional<COLORREF> m_colorKey;
};

// The stand-ins for the layered-window entry points. Both return false for a window
// without a native window.
//
// The surface (premultiplied ARGB32, copied) becomes the window's whole appearance; the
// window takes its size at dst. Pixels of alpha 0 let the mouse through.
bool UpdateLayeredWindow(Window* window, const Image* surface, Point dst, Size size);
// With LWA_COLORKEY, what the window paints in the key colour is fully transparent and
// lets the mouse through. The constant alpha is accepted and must be 255.
bool SetLayeredWindowAttributes(Window* window, COLORREF key, std::uint8_t alpha,
                                std::uint32_t flags);
// Whether the display can show per-pixel alpha (an RGBA visual).
bool HasPerPixelAlpha();
// Whether a compositing manager is running.
bool IsCompositing();
// Whether the display can shape windows, for drawing and for input (what a colour key needs).
bool CanShapeWindows();

// The primary monitor's work area, in screen pixels.
Rect PrimaryWorkArea();
// Where a window of size goes, centred over target and kept on area as far as it fits.
Point CentreOver(const Rect& target, const Rect& area, Size size);

// Whether a modal window of the program (a dialog's modal run, a message box) is shown.
bool ModalWindowShown();

// The application's main window: the default owner of modal dialogs.
void SetMainWindow(Window* window);
Window* MainWindow();

}  // namespace platform
