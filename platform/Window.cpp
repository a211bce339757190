// What a window is the same everywhere: its rectangle and scale, its controls, the
// default message handling.

#include "platform/Window.h"

#include <algorithm>

#include "platform/ChildWindow.h"
#include "platform/Scale.h"

namespace platform {
namespace {

Window* g_mainWindow = nullptr;

}  // namespace

std::u16string Window::GetWindowText() const {
    return m_text;
}

Rect Window::GetWindowRect() const {
    return m_rect;
}

Rect Window::GetClientRect() const {
    return Rect{0, 0, m_rect.Width(), m_rect.Height()};
}

int Window::Scaled(int designLength) const {
    return ScaleLength(designLength, m_scale);
}

void Window::MoveWindow(const Rect& rect, bool repaint) {
    MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), repaint);
}

// An alternate owner wins over the window's own. An application window without one has nothing to
// centre over and goes to the work area.
void Window::CenterWindow(Window* alternateOwner) {
    Window* over = alternateOwner != nullptr         ? alternateOwner
                   : m_kind != WindowKind::AppWindow ? m_owner
                                                     : nullptr;
    const Rect area = PrimaryWorkArea();
    Rect target = area;
    // A hidden or minimised owner gives no useful place to centre on, so the work area stays the
    // target.
    if (over != nullptr && over->IsWindowVisible() && !over->IsIconic())
        target = over->GetWindowRect();
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    const Point at = CentreOver(target, area, {w, h});
    MoveWindow(at.x, at.y, w, h, false);
}

void Window::CarryAlong(Window& follower) const {
    if (!IsWindow() || !follower.IsWindow()) return;
    const Rect leader = GetWindowRect();
    const Rect rect = follower.GetWindowRect();
    follower.MoveWindow(leader.left, leader.top, rect.Width(), rect.Height(), true);
}

// The min pulls the window back from the right and bottom edges, and the outer max has the last
// word: a width of 1200 on an area from 0 to 1000 gives at most -200, which max raises to 0, so an
// oversized window keeps its top-left corner in view.
Point CentreOver(const Rect& target, const Rect& area, Size size) {
    // Half the spare width goes on each side: a target from 100 to 500 and a width of 300 give 100
    // + (400 - 300) / 2 = 150.
    const int x = target.left + (target.Width() - size.cx) / 2;
    const int y = target.top + (target.Height() - size.cy) / 2;
    // Kept on the work area, as far as it fits.
    return {std::max(area.left, std::min(x, area.right - size.cx)),
            std::max(area.top, std::min(y, area.bottom - size.cy))};
}

ChildWindow* Window::GetDlgItem(int id) const {
    // The list runs bottom first, so of two controls sharing an id the lower one is found, and
    // RaiseChild can change which that is.
    for (ChildWindow* child : m_children)
        if (child->GetDlgCtrlID() == id) return child;
    return nullptr;
}

void Window::AddChild(ChildWindow* child) {
    m_children.push_back(child);
}

void Window::RemoveChild(ChildWindow* child) {
    // The others keep their order, which is their stacking order; a child not in the list changes
    // nothing.
    m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
}

void Window::RaiseChild(ChildWindow* child) {
    RemoveChild(child);
    m_children.push_back(child);
}

int Window::OnNcHitTest(Point screen) {
    return DefaultHitTest(screen);
}

int Window::DefaultHitTest(Point screen) const {
    return m_rect.Contains(screen) ? HTCLIENT : HTNOWHERE;
}

void Window::OnMove(int, int) {}
void Window::OnShowWindow(bool, int) {}
void Window::OnPaint(Canvas&) {}
std::optional<COLORREF> Window::OnCtlColor(ChildWindow*) {
    return std::nullopt;
}
std::optional<COLORREF> Window::OnCtlColorStatic(ChildWindow* control, CtlColorDC*) {
    // The control is asked about first, then the window itself (null control), then the default
    // applies, so this version always returns a colour. The dc is left untouched, which keeps its
    // black text.
    if (const std::optional<COLORREF> colour = OnCtlColor(control)) return colour;
    return OnCtlColor(nullptr).value_or(kDefaultBackground);
}
void Window::OnClose() {
    DestroyWindow();
}
bool Window::OnKeyDown(Key, unsigned) {
    return false;
}
void Window::OnCommand(int, int) {}
int Window::OnCreate() {
    return 0;
}
void Window::OnDestroy() {}

void SetMainWindow(Window* window) {
    g_mainWindow = window;
}

Window* MainWindow() {
    return g_mainWindow;
}

bool UpdateLayeredWindow(Window* window, const Image* surface, Point dst, Size size) {
    if (window == nullptr || !window->IsWindow() || surface == nullptr || !surface->HasPixels())
        return false;
    window->SetLayeredSurface(*surface, dst, size);
    return true;
}

bool SetLayeredWindowAttributes(Window* window, COLORREF key, std::uint8_t, std::uint32_t flags) {
    if (window == nullptr || !window->IsWindow()) return false;
    // Without LWA_COLORKEY nothing changes, yet the call still succeeds; the alpha has no effect
    // here.
    if ((flags & LWA_COLORKEY) != 0) window->SetColorKey(key);
    return true;
}

}  // namespace platform
