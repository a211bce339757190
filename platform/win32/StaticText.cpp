// A static text control over Win32: a window that draws its text over its parent's
// pixels and lets every click through to the parent.

#include "platform/StaticText.h"

#include <windows.h>

#include "platform/Window.h"
#include "platform/win32/ControlNative.h"
#include "platform/win32/FontNative.h"

namespace platform {
namespace {

constexpr wchar_t kStaticClass[] = L"VarnoskStatic";

UINT AlignmentOf(std::uint32_t style) {
    switch (style & SS_TYPEMASK) {
        case SS_CENTER:
            return DT_CENTER;
        case SS_RIGHT:
            return DT_RIGHT;
        default:
            return DT_LEFT;
    }
}

}  // namespace

struct StaticText::Signals {
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static void Paint(StaticText& control, HDC dc);
};

StaticText::~StaticText() {
    if (HWND hwnd = ChildWindow::Signals::Of(*this)) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
}

NativeControl StaticText::CreateControlWidget(const DialogItem& item) {
    m_text = item.text;
    return reinterpret_cast<NativeControl>(
        ChildWindow::Signals::Create(kStaticClass, Signals::Proc, this));
}

// In design units, whatever the scale: the text keeps its place and its line breaks.
void StaticText::Signals::Paint(StaticText& control, HDC dc) {
    const int width = control.GetClientRectInParent().Width();
    const int height = control.GetClientRectInParent().Height();
    SetGraphicsMode(dc, GM_ADVANCED);
    const auto scale = static_cast<FLOAT>(control.Scale());
    const XFORM toPixels{scale, 0, 0, scale, 0, 0};
    SetWorldTransform(dc, &toPixels);
    CtlColorDC colours;
    Window* parent = control.GetParent();
    const std::optional<COLORREF> background =
        parent != nullptr ? parent->OnCtlColorStatic(&control, &colours) : std::nullopt;
    RECT box{0, 0, width, height};
    if (background) {
        HBRUSH brush = CreateSolidBrush(*background);
        FillRect(dc, &box, brush);
        DeleteObject(brush);
    }
    if (control.m_text.empty()) return;
    HGDIOBJ oldFont = nullptr;
    if (HFONT font = win32::FontFor(control.m_font, dc, control.m_text))
        oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colours.textColor);
    DrawTextW(dc, reinterpret_cast<const wchar_t*>(control.m_text.c_str()),
              static_cast<int>(control.m_text.size()), &box,
              AlignmentOf(control.GetStyle()) | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
    if (oldFont != nullptr) SelectObject(dc, oldFont);
}

LRESULT CALLBACK StaticText::Signals::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* control = static_cast<StaticText*>(ChildWindow::Signals::From(hwnd));
    switch (message) {
        case WM_NCHITTEST:
            // The parent's, as a static's are.
            return HTTRANSPARENT;
        case WM_PAINT:
            if (control == nullptr) break;
            ChildWindow::Signals::PaintOverParent(*control,
                                                  [control](HDC dc) { Paint(*control, dc); });
            return 0;
        case WM_PRINTCLIENT:
            if (control == nullptr) break;
            Paint(*control, reinterpret_cast<HDC>(wParam));
            return 0;
        default:
            break;
    }
    return ChildWindow::Signals::Default(hwnd, message, wParam, lParam);
}

}  // namespace platform
