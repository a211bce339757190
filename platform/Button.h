#pragma once
// A push button: a press captures the mouse, the pushed look shows while the pointer is
// over the button during the press, and a release over it sends BN_CLICKED to the parent.
// A double click presses it a second time, so it gives two clicks. What it looks like is
// up to its owner-draw handler, DrawItem, called for every paint of a BS_OWNERDRAW button
// (the program has owner-drawn buttons only; without that style nothing is drawn). The
// mouse messages are virtual, the base versions being the standard processing, and the
// button can ask for hover and leave notifications as TrackMouseEvent does.

#include "platform/Canvas.h"
#include "platform/ChildWindow.h"

namespace platform {

// One owner-draw request: the paint's canvas and the button's rectangle.
struct DRAWITEMSTRUCT {
    int CtlID = 0;
    unsigned itemState = 0;
    Rect rcItem;
    Canvas* hDC = nullptr;
};

class Button : public ChildWindow {
public:
    Button() = default;
    ~Button() override;

    // Pressed with the pointer over it: the look a draw request reports as ODS_SELECTED.
    bool IsPushed() const { return m_pressed && m_pointerInPress; }
    virtual void DrawItem(const DRAWITEMSTRUCT& item);
    // What DrawItem paints in the button's present state.
    std::vector<Rect> CreatePaintedRegion() override;

    // Arms OnMouseHover (once the pointer has rested hoverTime milliseconds over the
    // button) and OnMouseLeave (when it leaves, which also disarms hover). A leave is
    // reported at once when the pointer is not over the button. Returns nonzero when armed,
    // 0 when the button has no window.
    int TrackMouseEvent(unsigned flags, unsigned hoverTime);

protected:
    NativeControl CreateControlWidget(const DialogItem& item) override;

    // Mouse messages, in the button's client coordinates.
    virtual void OnMouseMove(Point point);
    virtual void OnLButtonDown(Point point);
    virtual void OnLButtonUp(Point point);
    virtual void OnMouseHover() {}
    virtual void OnMouseLeave() {}

private:
    // Whether the pointer is over this button's window (not over a sibling above it)
    // and at a point inside it. X reports crossings at once, while a last motion may be
    // held back until the next frame, so the crossings decide.
    bool IsOver(Point point) const;
    void UpdatePushed(Point point);
    void StopHoverTimer();
    void StartHoverTimer();
    void Leave();
    void ReportLeaveLater();
    DRAWITEMSTRUCT DrawRequest(Canvas& canvas, int width, int height) const;
    void Paint(Canvas& canvas);
    // A point of the control's logical pixels in design units.
    Point ToDesign(double x, double y) const;
    struct Signals;

    bool m_pressed = false;
    bool m_pointerInPress = false;
    bool m_pointerOver = false;
    unsigned m_tracking = 0;  // armed TME_ flags
    unsigned m_hoverTime = 0;
    unsigned m_hoverTimer = 0;
    unsigned m_leaveIdle = 0;
};

}  // namespace platform
