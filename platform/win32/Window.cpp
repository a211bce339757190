// The native window's life over Win32: its class and creation, title, icon, geometry,
// showing, and the layered appearance.

#include "platform/Window.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/ChildWindow.h"
#include "platform/win32/WindowNative.h"

namespace platform {
namespace {

constexpr wchar_t kClassName[] = L"VarnoskWindow";

}  // namespace

ATOM Window::Native::Class() {
    static const ATOM atom = [] {
        WNDCLASSEXW c{};
        c.cbSize = sizeof c;
        c.lpfnWndProc = Proc;
        c.hInstance = GetModuleHandleW(nullptr);
        c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        c.lpszClassName = kClassName;
        return RegisterClassExW(&c);
    }();
    return atom;
}

namespace {

std::wstring Wide(std::u16string_view text) {
    return std::wstring(text.begin(), text.end());
}

// The pixels at width x height: the art is drawn for the design size, at one or two
// pixels a unit, and the window may be shown smaller.
std::unique_ptr<Image> Resampled(const Image& image, int width, int height) {
    auto out = std::make_unique<Image>(width, height);
    if (!out->HasPixels()) return out;
    for (int y = 0; y < height; ++y) {
        const int sy = std::min(image.PixelHeight() - 1, y * image.PixelHeight() / height);
        for (int x = 0; x < width; ++x)
            out->Row(y)[x] =
                image.PixelAt(std::min(image.PixelWidth() - 1, x * image.PixelWidth() / width), sy);
    }
    return out;
}

}  // namespace

void Window::Native::ReownPopups(Window& w) {
    // A layered window's X window is made anew by Wine's X11 driver for per-pixel alpha,
    // and the pop-ups it owned by then still name the old one to the window manager, which
    // then stacks them below it. Owned anew (an unchanged owner is not told again), they
    // name the new one.
    for (Window* popup : w.m_ownedPopups) {
        if (popup->m_native->hwnd == nullptr) continue;
        SetWindowLongPtrW(popup->m_native->hwnd, GWLP_HWNDPARENT, 0);
        SetWindowLongPtrW(popup->m_native->hwnd, GWLP_HWNDPARENT,
                          reinterpret_cast<LONG_PTR>(w.m_native->hwnd));
        if (::IsWindowVisible(popup->m_native->hwnd)) {
            ::ShowWindow(popup->m_native->hwnd, SW_HIDE);
            ::ShowWindow(popup->m_native->hwnd, SW_SHOWNA);
        }
    }
}

Window::Window() : m_native(std::make_unique<Native>()) {}

Window::~Window() {
    DestroyWindow();
    if (MainWindow() == this) SetMainWindow(nullptr);
}

bool Window::IsWindow() const {
    return m_native->hwnd != nullptr;
}

NativeWindow Window::GetSafeHwnd() const {
    return reinterpret_cast<NativeWindow>(m_native->hwnd);
}

bool Window::CreateEx(WindowKind kind, Window* owner, const Rect& rect) {
    if (m_native->hwnd != nullptr) return true;
    m_kind = kind;
    m_owner = owner;
    m_rect = rect;
    m_reportedPos.reset();
    if (owner != nullptr) m_scale = owner->m_scale;

    // The skinned windows draw their own frame. An owner makes a window an owned one:
    // Windows then keeps it above its owner and hides it with the owner's minimise.
    HWND ownerHwnd = kind != WindowKind::AppWindow ? Native::Of(owner) : nullptr;
    DWORD style = WS_POPUP | WS_CLIPCHILDREN;
    if (kind == WindowKind::AppWindow) style |= WS_SYSMENU | WS_MINIMIZEBOX;
    DWORD exStyle = kind == WindowKind::AppWindow ? WS_EX_APPWINDOW : 0;
    HWND hwnd = CreateWindowExW(exStyle, MAKEINTATOM(Native::Class()), Wide(m_text).c_str(), style,
                                rect.left, rect.top, rect.Width(), rect.Height(), ownerHwnd,
                                nullptr, GetModuleHandleW(nullptr), this);
    if (hwnd == nullptr) return false;
    m_native->dpi = owner != nullptr ? owner->m_native->dpi : GetDpiForWindow(hwnd);
    if (ownerHwnd != nullptr && kind == WindowKind::OwnedPopup)
        owner->m_ownedPopups.push_back(this);

    if (OnCreate() == -1) {
        DestroyWindow();
        return false;
    }
    return true;
}

void Window::DestroyWindow() {
    if (m_native->hwnd != nullptr) ::DestroyWindow(m_native->hwnd);
}

void Window::Destroyed() {
    OnDestroy();
    for (Window* popup : m_ownedPopups) popup->m_owner = nullptr;  // destroyed with this one
    m_ownedPopups.clear();
    if (m_owner != nullptr) {
        auto& list = m_owner->m_ownedPopups;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    // The controls' windows are children of this one: Windows destroys them with it.
    m_children.clear();
    m_native->hwnd = nullptr;
    m_native->firstFrameShown = false;
    m_native->afterFirstFrame.clear();
    m_native->moveWithOwner = false;
    m_ownerOrigin.reset();
    m_hiddenWithOwner = false;
}

void Window::SetWindowText(std::u16string_view text) {
    m_text = text;
    if (m_native->hwnd != nullptr) ::SetWindowTextW(m_native->hwnd, Wide(text).c_str());
}

void Window::SetAccessibleName(std::u16string_view name) {
    // The accessible name of a top-level window is its title.
    if (m_native->hwnd != nullptr && m_text.empty())
        ::SetWindowTextW(m_native->hwnd, Wide(name).c_str());
}

void Window::SetIcon(const Image& icon, bool big) {
    if (m_native->hwnd == nullptr || !icon.HasPixels()) return;
    const int size = big ? GetSystemMetrics(SM_CXICON) : GetSystemMetrics(SM_CXSMICON);
    std::unique_ptr<Image> sized = Resampled(icon, size, size);
    if (!sized->HasPixels()) return;
    // An icon's colours take straight alpha.
    for (std::uint32_t* p = sized->Pixels(); p != sized->Pixels() + size * size; ++p) {
        const std::uint32_t alpha = *p >> 24;
        if (alpha == 0 || alpha == 255) continue;
        auto straight = [alpha](std::uint32_t c) { return std::min(255u, c * 255 / alpha); };
        *p = (alpha << 24) | (straight((*p >> 16) & 0xFF) << 16) |
             (straight((*p >> 8) & 0xFF) << 8) | straight(*p & 0xFF);
    }
    HBITMAP colour = CreateBitmap(size, size, 1, 32, sized->Pixels());
    const std::vector<BYTE> opaque(static_cast<std::size_t>((size + 15) / 16 * 2) * size, 0);
    HBITMAP mask = CreateBitmap(size, size, 1, 1, opaque.data());
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON handle = CreateIconIndirect(&info);
    DeleteObject(colour);
    DeleteObject(mask);
    if (handle == nullptr) return;
    HICON old = reinterpret_cast<HICON>(SendMessageW(
        m_native->hwnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(handle)));
    if (old != nullptr) DestroyIcon(old);
}

void Window::SetActiveWindow() {
    if (m_native->hwnd == nullptr) return;
    SetForegroundWindow(m_native->hwnd);
    SetFocus(m_native->hwnd);
}

void Window::MoveWindow(int x, int y, int width, int height, bool repaint) {
    m_rect = Rect{x, y, x + width, y + height};
    if (m_native->hwnd == nullptr) return;
    ::SetWindowPos(m_native->hwnd, nullptr, x, y, width, height,
                   SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
    if ((m_exStyle & WS_EX_LAYERED) != 0 && m_native->layered.IsSet())
        m_native->layered.ApplyTo(m_native->hwnd, POINT{x, y});
}

void Window::SetScale(double scale) {
    if (scale <= 0 || scale == m_scale) return;
    m_scale = scale;
    for (ChildWindow* child : m_children) child->OnScaleChanged();
    for (Window* popup : m_ownedPopups) {
        popup->m_native->dpi = m_native->dpi;
        popup->SetScale(scale);
    }
    Invalidate();
}

bool Window::ShowWindow(int showCommand) {
    if (m_native->hwnd == nullptr) return false;
    // A layered window shows nothing until it has an appearance.
    if ((m_exStyle & WS_EX_LAYERED) != 0 && m_native->layered.IsSet())
        m_native->layered.ApplyTo(m_native->hwnd, POINT{m_rect.left, m_rect.top});
    // As the system menu's Minimize and Restore do: the owned pop-ups go and come back with
    // their owner.
    const bool iconic = ::IsIconic(m_native->hwnd) != FALSE;
    if (showCommand == SW_MINIMIZE && !iconic) ShowOwnedPopups(m_native->hwnd, FALSE);
    const bool wasVisible = ::ShowWindow(m_native->hwnd, showCommand) != FALSE;
    // Once: the X window is made anew when the window first shows with its alpha.
    if (showCommand != SW_HIDE && (m_exStyle & WS_EX_LAYERED) != 0 && !m_native->popupsReowned) {
        m_native->popupsReowned = true;
        Native::ReownPopups(*this);
    }
    if ((showCommand == SW_RESTORE || showCommand == SW_SHOWNORMAL) && iconic)
        ShowOwnedPopups(m_native->hwnd, TRUE);
    if (showCommand != SW_HIDE && !m_native->firstFrameShown)
        PostMessageW(m_native->hwnd, kFirstFrameMessage, 0, 0);
    return wasVisible;
}

bool Window::IsWindowVisible() const {
    return m_native->hwnd != nullptr && ::IsWindowVisible(m_native->hwnd) != FALSE;
}

bool Window::IsIconic() const {
    return m_native->hwnd != nullptr && ::IsIconic(m_native->hwnd) != FALSE;
}

void Window::BringToFront(std::uint32_t) {
    HWND hwnd = m_native->hwnd;
    if (hwnd == nullptr || !::IsWindowVisible(hwnd)) return;
    if (::IsIconic(hwnd)) ::ShowWindow(hwnd, SW_RESTORE);
    SetForegroundWindow(hwnd);
    // Windows keeps the owned pop-ups above their owner.
}

Rect PrimaryWorkArea() {
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return {area.left, area.top, area.right, area.bottom};
}

void Window::Invalidate() {
    if (m_native->hwnd != nullptr) InvalidateRect(m_native->hwnd, nullptr, FALSE);
}

void Window::EnableWindow(bool enable) {
    if (m_native->hwnd != nullptr) ::EnableWindow(m_native->hwnd, enable ? TRUE : FALSE);
}

void Window::CallAfterFirstFrame(std::function<void()> callback) {
    if (m_native->firstFrameShown)
        callback();
    else
        m_native->afterFirstFrame.push_back(std::move(callback));
}

bool Window::FirstFrameShown() const {
    return m_native->firstFrameShown;
}

void Window::Native::FirstFrameDrawn(Window& w) {
    if (w.m_native->firstFrameShown || !::IsWindowVisible(w.m_native->hwnd)) return;
    w.m_native->firstFrameShown = true;
    for (auto& callback : std::exchange(w.m_native->afterFirstFrame, {})) callback();
}

void Window::SetExStyle(std::uint32_t exStyle) {
    ++m_exStyleWrites;
    m_exStyle = exStyle;
    if (m_native->hwnd == nullptr) return;
    // The task-bar bit stays as the window's kind made it.
    const LONG_PTR kept = GetWindowLongPtrW(m_native->hwnd, GWL_EXSTYLE) & WS_EX_APPWINDOW;
    SetWindowLongPtrW(m_native->hwnd, GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle) | kept);
    if ((exStyle & WS_EX_LAYERED) != 0 && m_native->layered.IsSet())
        m_native->layered.ApplyTo(m_native->hwnd, POINT{m_rect.left, m_rect.top});
    Invalidate();
}

void Window::SetLayeredSurface(const Image& image, Point dst, Size size) {
    const int width = Scaled(size.cx), height = Scaled(size.cy);
    std::unique_ptr<Image> pixels = image.PixelWidth() == width && image.PixelHeight() == height
                                        ? image.Copy()
                                        : Resampled(image, width, height);
    if (!pixels || !pixels->HasPixels()) return;
    if (&image != m_native->layeredSource.get()) m_native->layeredSource = image.Copy();
    m_native->layeredDesign = size;
    m_native->layered.Set(*pixels);
    m_native->layeredImage = std::move(pixels);
    MoveWindow(dst.x, dst.y, width, height, true);
}

std::unique_ptr<Image> Window::LayeredImage() const {
    return m_native->layeredImage ? m_native->layeredImage->Copy() : nullptr;
}

void Window::SetColorKey(COLORREF key) {
    m_colorKey = key;
    if (m_native->hwnd != nullptr)
        ::SetLayeredWindowAttributes(m_native->hwnd, key, 255, LWA_COLORKEY);
    Invalidate();
}

// The shapes are the window system's own: the alpha and the colour key.
void Window::UpdateShape() {}

void Window::RestackSoon() {
    HWND hwnd = m_native->hwnd;
    HWND owner = Native::Of(m_owner);
    if (hwnd == nullptr || owner == nullptr || m_kind != WindowKind::OwnedPopup) return;
    if (m_popupStacking == PopupStacking::AboveOwnerAndPopups && !ModalWindowShown())
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Window::MoveWithOwner(bool on) {
    m_native->moveWithOwner = on && m_owner != nullptr;
    m_ownerOrigin.reset();
    if (m_native->moveWithOwner) MoveByOwnersMove();
}

void Window::MoveByOwnersMove() {
    if (m_owner == nullptr || m_owner->m_native->hwnd == nullptr) return;
    const Point origin{m_owner->m_rect.left, m_owner->m_rect.top};
    if (m_ownerOrigin && *m_ownerOrigin != origin) {
        const Rect r = GetWindowRect();
        MoveWindow(r.left + origin.x - m_ownerOrigin->x, r.top + origin.y - m_ownerOrigin->y,
                   r.Width(), r.Height(), false);
    }
    m_ownerOrigin = origin;
}

void Window::SetPosition(Point p) {
    m_rect = Rect{p.x, p.y, p.x + m_rect.Width(), p.y + m_rect.Height()};
    if (!m_reportedPos || *m_reportedPos != p) {
        m_reportedPos = p;
        OnMove(p.x, p.y);
        for (Window* popup : std::vector<Window*>(m_ownedPopups))
            if (popup->m_native->moveWithOwner) popup->MoveByOwnersMove();
    }
}

// The desktop is always composited, with per-pixel alpha for layered windows, since
// Windows 8.
bool HasPerPixelAlpha() {
    return true;
}

bool IsCompositing() {
    return true;
}

bool CanShapeWindows() {
    return true;
}

bool ModalWindowShown() {
    bool shown = false;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM found) {
            // A modal run disables its owner: a visible enabled window over a disabled owner.
            HWND owner = GetWindow(hwnd, GW_OWNER);
            if (::IsWindowVisible(hwnd) && owner != nullptr && !::IsWindowEnabled(owner)) {
                *reinterpret_cast<bool*>(found) = true;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    return shown;
}

}  // namespace platform
