/*
 * Keeps a plain holder window that stands in for the browser control, and places the WebBrowser
 * control inside it later. CreateHolder must come first, then Start, which fails without a holder.
 * An address given before Start waits in m_pendingUrl and is loaded by it. The m_started flag
 * decides both whether Navigate reaches the control and whether the holder's window procedure acts
 * on it.
 */
#include "browser/mshtml/BrowserHost.h"

#include "browser/CustomOccManager.h"
#include "browser/mshtml/WebBrowserHost.h"

namespace {

HWND Hwnd(platform::NativeControl control) {
    return reinterpret_cast<HWND>(control);
}

}  // namespace

// The holder's own window class: its size is the control's, and the keyboard it gets goes
// on to the control.
class BrowserHost::HolderClass {
public:
    static ATOM Atom() {
        // A static local, so the class is registered once, at the first call. A failed
        // registration is kept as 0, and CreateHolder then gets no window.
        static const ATOM atom = [] {
            WNDCLASSEXW c{};
            c.cbSize = sizeof c;
            c.lpfnWndProc = Proc;
            // The host's pointer: the window's user data is the controls' own.
            c.cbWndExtra = sizeof(LONG_PTR);
            c.hInstance = GetModuleHandleW(nullptr);
            c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            c.lpszClassName = L"VarnoskBrowser";
            return RegisterClassExW(&c);
        }();
        return atom;
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* host = reinterpret_cast<BrowserHost*>(GetWindowLongPtrW(hwnd, 0));
        // Null while CreateWindowExW is still sending its first messages; not started while the
        // control is being created or after Stop. Both cases get default handling only.
        if (host != nullptr && host->m_started) {
            if (message == WM_SIZE) host->m_control->Resize();
            // A parent gets WM_DESTROY before its child windows do, so the control is closed while
            // its own window still exists.
            if (message == WM_DESTROY) host->Stop();
            if (message == WM_SETFOCUS) {
                if (HWND inner = Hwnd(host->ControlWindow())) ::SetFocus(inner);
            }
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
};

BrowserHost::BrowserHost() : m_control(std::make_unique<mshtml::WebBrowserHost>()) {}

BrowserHost::~BrowserHost() {
    Stop();
    // The dialog may already have destroyed the holder along with itself. Stop has cleared
    // m_started, so the WM_DESTROY sent from here does not close the control again.
    if (m_holder != nullptr && ::IsWindow(Hwnd(m_holder))) ::DestroyWindow(Hwnd(m_holder));
}

void BrowserHost::Stop() {
    // Runs even if Start never succeeded, and again from the destructor after a WM_DESTROY, so
    // Close has to bear repeated calls.
    m_control->Close();
    m_started = false;
}

platform::NativeControl BrowserHost::CreateHolder() {
    if (m_holder != nullptr) return m_holder;
    // Parked with the message-only windows until its dialog takes it.
    HWND holder =
        CreateWindowExW(0, MAKEINTATOM(HolderClass::Atom()), L"", WS_CHILD | WS_CLIPCHILDREN, 0, 0,
                        0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (holder == nullptr) return nullptr;
    // Proc finds its host through this slot; the window does not own the host.
    SetWindowLongPtrW(holder, 0, reinterpret_cast<LONG_PTR>(this));
    m_holder = reinterpret_cast<platform::NativeControl>(holder);
    return m_holder;
}

bool BrowserHost::Start() {
    if (m_started) return true;
    if (m_holder == nullptr) return false;
    CCustomOccManager* manager = AfxGetControlContainer();
    if (!m_control->Create(Hwnd(m_holder), manager != nullptr ? manager->External() : nullptr))
        return false;
    // Must be set before Navigate, which would otherwise put the address back into m_pendingUrl.
    m_started = true;
    if (!m_pendingUrl.empty()) Navigate(std::exchange(m_pendingUrl, std::u16string()));
    return true;
}

void BrowserHost::SetEventSinks(const BrowserEventSinks& sinks) {
    m_control->Judge().SetEventSinks(sinks);
}

void BrowserHost::Navigate(std::u16string_view url) {
    if (!m_started) {
        // Only the last address is kept: Navigate(a), then Navigate(b), then Start loads b alone.
        m_pendingUrl = url;
        return;
    }
    m_control->Navigate(url);
}

std::weak_ptr<mshtml::DocumentLinks> BrowserHost::Links() const {
    return m_control->Links();
}

bool BrowserHost::IsAcceptedCodeCallback() const {
    return m_control->Judge().IsAcceptedCodeCallback();
}

void BrowserHost::SetStartAddress(std::u16string_view url) {
    m_control->SetStartAddress(url);
}

void BrowserHost::SetZoom(double scale) {
    m_control->SetZoom(scale);
}

platform::NativeControl BrowserHost::ControlWindow() const {
    IWebBrowser2* browser = m_control->Browser();
    if (browser == nullptr) return nullptr;
    IOleWindow* window = nullptr;
    if (FAILED(browser->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&window))))
        return nullptr;
    // Stays null if GetWindow fails, so the caller gets null and not a stray handle.
    HWND hwnd = nullptr;
    window->GetWindow(&hwnd);
    window->Release();
    return reinterpret_cast<platform::NativeControl>(hwnd);
}
