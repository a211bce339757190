// A control's native window over Win32: a child HWND placed in the parent's client area
// at the parent's scale.

#include "platform/ChildWindow.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/Window.h"
#include "platform/win32/ControlNative.h"
#include "platform/win32/WideText.h"
#include "platform/win32/WindowNative.h"

namespace platform {
namespace {

constexpr wchar_t kControlClass[] = L"VarnoskControl";

// Controls are made before they know their parent (the template item comes first), and
// a child window needs one: they wait under this hidden window.
HWND ParkingWindow() {
    static const HWND parking = [] {
        WNDCLASSEXW c{};
        c.cbSize = sizeof c;
        c.lpfnWndProc = DefWindowProcW;
        c.hInstance = GetModuleHandleW(nullptr);
        c.lpszClassName = L"VarnoskControlParking";
        RegisterClassExW(&c);
        return CreateWindowExW(0, c.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                               c.hInstance, nullptr);
    }();
    return parking;
}

}  // namespace

HWND ChildWindow::Signals::Create(const wchar_t* className, WNDPROC proc, ChildWindow* control) {
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    if (!GetClassInfoExW(GetModuleHandleW(nullptr), className, &c)) {
        c.cbSize = sizeof c;
        c.lpfnWndProc = proc;
        c.hInstance = GetModuleHandleW(nullptr);
        c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        c.lpszClassName = className;
        RegisterClassExW(&c);
    }
    return CreateWindowExW(0, className, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                           ParkingWindow(), nullptr, GetModuleHandleW(nullptr), control);
}

ChildWindow* ChildWindow::Signals::From(HWND hwnd) {
    return reinterpret_cast<ChildWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

LRESULT CALLBACK ChildWindow::Signals::Default(HWND hwnd, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
    ChildWindow* control = From(hwnd);
    switch (message) {
        case WM_NCCREATE: {
            auto* created = reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
            break;
        }
        case WM_NCDESTROY:
            // The parent's end takes its controls' windows along.
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            if (control != nullptr && control->m_widget == reinterpret_cast<NativeControl>(hwnd)) {
                if (control->m_parent != nullptr) control->m_parent->RemoveChild(control);
                control->m_widget = nullptr;
            }
            break;
        case WM_SETCURSOR:
            // The control's cursor anywhere over it.
            if (control != nullptr && !control->m_cursor.empty() &&
                reinterpret_cast<HWND>(wParam) == hwnd) {
                ::SetCursor(
                    LoadCursorW(nullptr, control->m_cursor == "pointer" ? IDC_HAND : IDC_ARROW));
                return TRUE;
            }
            break;
        case WM_ERASEBKGND:
            return 1;  // the paint draws the background beneath
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
            // What the control leaves goes to its window: Escape and Enter end dialogs.
            if (control != nullptr && control->m_parent != nullptr)
                return SendMessageW(Window::Native::Of(control->m_parent), message, wParam, lParam);
            break;
        case WM_PAINT:
            if (control != nullptr) {
                PaintOverParent(*control, [](HDC) {});
                return 0;
            }
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void ChildWindow::Signals::PaintOverParent(ChildWindow& control,
                                           const std::function<void(HDC)>& paint) {
    HWND hwnd = Of(control);
    PAINTSTRUCT ps;
    HDC screen = BeginPaint(hwnd, &ps);
    if (screen == nullptr) return;
    RECT client{};
    GetClientRect(hwnd, &client);
    HDC buffer = CreateCompatibleDC(screen);
    HBITMAP pixels =
        CreateCompatibleBitmap(screen, std::max(1L, client.right), std::max(1L, client.bottom));
    HGDIOBJ old = SelectObject(buffer, pixels);
    if (Window* parent = control.m_parent; parent != nullptr && parent->IsWindow()) {
        // The parent's paint at the control's place: its origin moves by the control's
        // offset, its clip to the control.
        POINT at{0, 0};
        MapWindowPoints(hwnd, Window::Native::Of(parent), &at, 1);
        SetViewportOrgEx(buffer, -at.x, -at.y, nullptr);
        Window::Native::PaintClient(*parent, buffer,
                                    RECT{at.x, at.y, at.x + client.right, at.y + client.bottom});
        SetViewportOrgEx(buffer, 0, 0, nullptr);
    }
    // Then the controls of ours beneath it, bottom first, each as it paints itself
    // (WM_PRINTCLIENT): text without a background lies over them as over the window.
    std::vector<HWND> beneath;
    for (HWND below = GetWindow(hwnd, GW_HWNDNEXT); below != nullptr;
         below = GetWindow(below, GW_HWNDNEXT))
        if (From(below) != nullptr && ::IsWindowVisible(below)) beneath.push_back(below);
    RECT mine{};
    ::GetWindowRect(hwnd, &mine);
    for (auto below = beneath.rbegin(); below != beneath.rend(); ++below) {
        RECT theirs{}, common{};
        ::GetWindowRect(*below, &theirs);
        if (!IntersectRect(&common, &mine, &theirs)) continue;
        const int saved = SaveDC(buffer);
        SetViewportOrgEx(buffer, theirs.left - mine.left, theirs.top - mine.top, nullptr);
        SendMessageW(*below, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(buffer), PRF_CLIENT);
        RestoreDC(buffer, saved);
    }
    paint(buffer);
    BitBlt(screen, 0, 0, client.right, client.bottom, buffer, 0, 0, SRCCOPY);
    SelectObject(buffer, old);
    DeleteObject(pixels);
    DeleteDC(buffer);
    EndPaint(hwnd, &ps);
}

ChildWindow* win32::NextTabStop(const Window& parent, HWND focus, bool back) {
    std::vector<ChildWindow*> stops;
    for (ChildWindow* child : parent.Children())
        if ((child->GetStyle() & WS_TABSTOP) != 0 && child->IsWindowVisible())
            stops.push_back(child);
    if (stops.empty()) return nullptr;
    std::stable_sort(stops.begin(), stops.end(), [](const ChildWindow* a, const ChildWindow* b) {
        const Rect ra = a->PlacedRect(), rb = b->PlacedRect();
        return std::pair(ra.top, ra.left) < std::pair(rb.top, rb.left);
    });
    const auto at = std::find_if(stops.begin(), stops.end(), [focus](const ChildWindow* c) {
        HWND hwnd = reinterpret_cast<HWND>(c->GetSafeHwnd());
        return focus != nullptr && (hwnd == focus || IsChild(hwnd, focus));
    });
    std::size_t next = 0;
    if (at == stops.end())
        next = back ? stops.size() - 1 : 0;
    else if (back)
        next = (at - stops.begin() + stops.size() - 1) % stops.size();
    else
        next = (at - stops.begin() + 1) % stops.size();
    return stops[next];
}

ChildWindow::~ChildWindow() {
    DestroyWindow();
}

void ChildWindow::Attach(Window* parent, int id, NativeControl control, const Rect& rect,
                         bool visible) {
    DestroyWindow();
    m_parent = parent;
    m_id = id;
    m_rect = rect;
    m_widget = control;
    HWND hwnd = Signals::Of(*this);
    // The template's tab stop is the window's own, for the tab order among siblings.
    const LONG_PTR kept =
        GetWindowLongPtrW(hwnd, GWL_STYLE) &
        ~static_cast<LONG_PTR>(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME);
    SetWindowLongPtrW(hwnd, GWL_STYLE,
                      kept | WS_CHILD | WS_CLIPSIBLINGS | (m_style & (WS_TABSTOP | WS_GROUP)));
    SetWindowLongPtrW(hwnd, GWLP_ID, id);
    SetParent(hwnd, Window::Native::Of(parent));
    const Rect placed = PlacedRect();
    // Each control comes above the ones before it, as in a template.
    SetWindowPos(hwnd, HWND_TOP, placed.left, placed.top, std::max(0, placed.Width()),
                 std::max(0, placed.Height()), SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (visible) ::ShowWindow(hwnd, SW_SHOWNA);
    parent->AddChild(this);
}

void ChildWindow::DestroyWindow() {
    if (m_widget == nullptr) return;
    HWND hwnd = Signals::Of(*this);
    m_widget = nullptr;
    if (m_parent != nullptr) m_parent->RemoveChild(this);
    // Our windows forget the control at once, so its end sends nothing to it.
    if (Signals::From(hwnd) == this) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    ::DestroyWindow(hwnd);
}

void ChildWindow::MoveWindow(int x, int y, int width, int height, bool repaint) {
    m_rect = Rect{x, y, x + width, y + height};
    if (m_widget == nullptr) return;
    Place();
    if (repaint) Invalidate();
}

void ChildWindow::Place() {
    const Rect r = PlacedRect();
    SetWindowPos(Signals::Of(*this), nullptr, r.left, r.top, std::max(0, r.Width()),
                 std::max(0, r.Height()), SWP_NOZORDER | SWP_NOACTIVATE);
}

void ChildWindow::OnScaleChanged() {
    if (m_widget == nullptr) return;
    Place();
    Invalidate();
}

void ChildWindow::BringToTop() {
    if (m_widget == nullptr) return;
    SetWindowPos(Signals::Of(*this), HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_parent->RaiseChild(this);
}

bool ChildWindow::ShowWindow(int showCommand) {
    if (m_widget == nullptr) return false;
    const bool wasVisible = IsWindowVisible();
    ::ShowWindow(Signals::Of(*this), showCommand == SW_HIDE ? SW_HIDE : SW_SHOWNA);
    return wasVisible;
}

void ChildWindow::SetAccessibleName(std::u16string_view name) {
    // What assistive technologies read for a window of its own is its text.
    if (m_widget != nullptr) SetWindowTextW(Signals::Of(*this), win32::Wide(std::u16string(name)));
}

void ChildWindow::SetFocus() {
    if (m_parent == nullptr || !m_parent->IsWindow()) return;
    HWND target = reinterpret_cast<HWND>(FocusWidget());
    if (target == nullptr) return;
    SetForegroundWindow(Window::Native::Of(m_parent));
    ::SetFocus(target);
}

// The control's own flag, as a hidden parent leaves it.
bool ChildWindow::IsWindowVisible() const {
    return m_widget != nullptr &&
           (GetWindowLongPtrW(Signals::Of(*this), GWL_STYLE) & WS_VISIBLE) != 0;
}

void ChildWindow::Invalidate() {
    if (m_widget != nullptr) InvalidateRect(Signals::Of(*this), nullptr, FALSE);
}

void ChildWindow::SetCursor(const char* cursorName) {
    m_cursor = cursorName != nullptr ? cursorName : "";
    ApplyCursor();
}

// WM_SETCURSOR asks for the cursor each time the pointer moves over the control.
void ChildWindow::ApplyCursor() {}

NativeControl ChildWindow::CreateControlWidget(const DialogItem&) {
    return reinterpret_cast<NativeControl>(Signals::Create(kControlClass, Signals::Default, this));
}

}  // namespace platform
