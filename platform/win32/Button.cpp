// The push button's native side over Win32: its window, the mouse and keyboard messages,
// the hover timer and the paint through the owner's DrawItem.

#include "platform/Button.h"

#include <windowsx.h>

#include <algorithm>
#include <optional>

#include "platform/win32/ButtonAccessible.h"
#include "platform/win32/ControlNative.h"
#include "platform/win32/DibSection.h"
#include "platform/win32/GdiCanvas.h"
#include "platform/win32/LoopWindow.h"

namespace platform {
namespace {

constexpr wchar_t kButtonClass[] = L"VarnoskButton";
// Posted to report a leave that TrackMouseEvent found already true.
constexpr UINT kLeaveLater = WM_APP + 0x31;
// While a release lets the pointer go: that loss of the capture ends no press.
thread_local bool t_releasing = false;

// The system's WM_MOUSELEAVE when the pointer leaves; a capture ends that tracking.
void TrackLeave(HWND hwnd) {
    TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, hwnd, 0};
    ::TrackMouseEvent(&leave);
}

bool PointerOver(HWND hwnd) {
    POINT at{};
    return GetCursorPos(&at) && WindowFromPoint(at) == hwnd;
}

}  // namespace

struct Button::Signals {
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The answer to a message the button handles itself.
    static std::optional<LRESULT> Handle(Button& b, HWND hwnd, UINT message, WPARAM wParam,
                                         LPARAM lParam);
    static void Moved(Button& b, HWND hwnd, Point point);
    static void Left(Button& b);
};

Button::~Button() {
    StopHoverTimer();
    // The window forgets the button before it goes: its last messages reach no handler.
    if (HWND hwnd = ChildWindow::Signals::Of(*this); hwnd != nullptr) {
        if (GetCapture() == hwnd) ReleaseCapture();
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    }
}

NativeControl Button::CreateControlWidget(const DialogItem&) {
    // No CS_DBLCLKS: the second press of a double click comes as a press.
    return reinterpret_cast<NativeControl>(
        ChildWindow::Signals::Create(kButtonClass, Signals::Proc, this));
}

void Button::StartHoverTimer() {
    StopHoverTimer();
    m_hoverTimer = static_cast<unsigned>(win32::AddTimer(std::max(1u, m_hoverTime), [this] {
        StopHoverTimer();
        if ((m_tracking & TME_HOVER) != 0 && m_pointerOver) {
            m_tracking &= ~TME_HOVER;
            OnMouseHover();
        }
    }));
}

void Button::StopHoverTimer() {
    if (m_hoverTimer != 0) win32::RemoveTimer(m_hoverTimer);
    m_hoverTimer = 0;
}

void Button::ReportLeaveLater() {
    if (m_leaveIdle != 0) return;
    if (HWND hwnd = ChildWindow::Signals::Of(*this))
        m_leaveIdle = PostMessageW(hwnd, kLeaveLater, 0, 0) ? 1 : 0;
}

// The focus shows as the owner draws it (ODS_FOCUS); it comes by the keyboard only, as
// a click leaves it where it is.
DRAWITEMSTRUCT Button::DrawRequest(Canvas& canvas, int width, int height) const {
    DRAWITEMSTRUCT item;
    item.CtlID = GetDlgCtrlID();
    item.itemState = IsPushed() ? ODS_SELECTED : 0;
    if (HWND focus = reinterpret_cast<HWND>(FocusWidget()); focus != nullptr && GetFocus() == focus)
        item.itemState |= ODS_FOCUS;
    item.rcItem = Rect{0, 0, width, height};
    item.hDC = &canvas;
    return item;
}

// The pixels the paint leaves mostly opaque, over a clear buffer.
std::vector<Rect> Button::CreatePaintedRegion() {
    const Rect r = PlacedRect();
    const int width = std::max(1, r.Width()), height = std::max(1, r.Height());
    const win32::DibSection pixels(width, height);
    const win32::MemoryDc dc(pixels.Get());
    if (!pixels || !dc) return {};
    {
        win32::GdiCanvas canvas(dc.Get());
        Paint(canvas);
    }
    GdiFlush();
    std::vector<Rect> rects;
    const std::uint32_t* row = pixels.Pixels();
    for (int y = 0; y < height; ++y, row += width)
        for (int x = 0; x < width;) {
            if ((row[x] >> 24) < 128) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && (row[x] >> 24) >= 128) ++x;
            rects.push_back(Rect{start, y, x, y + 1});
        }
    return rects;
}

void Button::Signals::Moved(Button& b, HWND hwnd, Point point) {
    // Under a press the moves come from anywhere: over means the button's window is the
    // one beneath the pointer.
    const bool over = PointerOver(hwnd);
    if (over && !b.m_pointerOver) {
        b.m_pointerOver = true;
        TrackLeave(hwnd);
    } else if (!over && b.m_pointerOver) {
        Left(b);
        return;
    }
    // Hovering means resting: every move starts the hover time again.
    if ((b.m_tracking & TME_HOVER) != 0) b.StartHoverTimer();
    b.OnMouseMove(point);
}

void Button::Signals::Left(Button& b) {
    if (!b.m_pointerOver) return;
    b.m_pointerOver = false;
    b.UpdatePushed(Point{-1, -1});
    b.Leave();
}

std::optional<LRESULT> Button::Signals::Handle(Button& b, HWND hwnd, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
    const auto at = [&] { return b.ToDesign(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); };
    switch (message) {
        case WM_MOUSEMOVE:
            Moved(b, hwnd, at());
            return 0;
        case WM_MOUSELEAVE:
            // A press holds the pointer: its moves say where it is.
            if (GetCapture() != hwnd || !PointerOver(hwnd)) Left(b);
            return 0;
        case kLeaveLater:
            b.m_leaveIdle = 0;
            if (!b.m_pointerOver) b.Leave();
            return 0;
        case WM_LBUTTONDOWN:
            SetCapture(hwnd);
            if (!b.m_pointerOver) Moved(b, hwnd, at());
            b.OnLButtonDown(at());
            return 0;
        case WM_LBUTTONUP:
            // The capture goes first: the click's handler may run a loop of its own.
            if (GetCapture() == hwnd) {
                t_releasing = true;
                ReleaseCapture();
                t_releasing = false;
                if (b.m_pointerOver) TrackLeave(hwnd);
            }
            b.OnLButtonUp(at());
            return 0;
        case WM_CAPTURECHANGED:
            // Another window took the pointer: the press is over without a click.
            if (b.m_pressed && !t_releasing) {
                b.m_pressed = false;
                b.m_pointerInPress = false;
                b.Invalidate();
            }
            return 0;
        case WM_KEYDOWN:
            switch (wParam) {
                case VK_RETURN:
                case VK_SPACE:
                    if ((GetKeyState(VK_CONTROL) & 0x8000) != 0) return std::nullopt;
                    b.NotifyParent(BN_CLICKED);
                    return 0;
                case VK_TAB:
                    if (b.GetParent() == nullptr) return std::nullopt;
                    if (ChildWindow* next = win32::NextTabStop(
                            *b.GetParent(), hwnd, (GetKeyState(VK_SHIFT) & 0x8000) != 0))
                        next->SetFocus();
                    return 0;
                default:
                    return std::nullopt;
            }
        case WM_GETOBJECT:
            if (LRESULT object = win32::ButtonAccessibleObject(hwnd, wParam, lParam)) return object;
            return std::nullopt;
        case win32::kButtonPushedQuery:
            return b.IsPushed() ? 1 : 0;
        case BM_CLICK:
            // What assistive technologies press.
            b.NotifyParent(BN_CLICKED);
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            b.Invalidate();
            return std::nullopt;
        case WM_PAINT:
            ChildWindow::Signals::PaintOverParent(b, [&b](HDC dc) {
                win32::GdiCanvas canvas(dc);
                b.Paint(canvas);
            });
            return 0;
        case WM_PRINTCLIENT: {
            win32::GdiCanvas canvas(reinterpret_cast<HDC>(wParam));
            b.Paint(canvas);
            return 0;
        }
        default:
            return std::nullopt;
    }
}

LRESULT CALLBACK Button::Signals::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* b = static_cast<Button*>(ChildWindow::Signals::From(hwnd));
    if (b != nullptr)
        if (const std::optional<LRESULT> answer = Handle(*b, hwnd, message, wParam, lParam))
            return *answer;
    return ChildWindow::Signals::Default(hwnd, message, wParam, lParam);
}

}  // namespace platform
