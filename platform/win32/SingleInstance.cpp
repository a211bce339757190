#include "platform/SingleInstance.h"

#include <windows.h>

#include "platform/win32/UniqueHandle.h"

namespace platform {
namespace {

// Local\ is the namespace of the session: one launcher for each logged-on user's session.
constexpr wchar_t kMutexName[] = L"Local\\VarnoskLauncher";
constexpr wchar_t kWindowClass[] = L"VarnoskLauncherInstance";
constexpr UINT kActivate = WM_APP + 1;

}  // namespace

// The first start owns the named mutex and a message-only window that a later start
// finds and asks; the mutex goes with the process, so a crashed launcher blocks nothing.
class SingleInstance::Claimant {
public:
    ~Claimant() {
        if (m_window) DestroyWindow(m_window);
    }

    bool Claim(Activate activate) {
        m_mutex.Reset(CreateMutexW(nullptr, FALSE, kMutexName));
        if (!m_mutex) return true;  // nothing to share
        if (GetLastError() == ERROR_ALREADY_EXISTS) {
            m_mutex.Reset();
            AskFirst();
            return false;
        }
        m_activate = std::move(activate);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = OnMessage;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kWindowClass;
        RegisterClassExW(&windowClass);
        m_window = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   windowClass.hInstance, this);
        return true;
    }

private:
    // The first launcher may take the foreground: a later start that the player began has
    // the right to give it.
    static void AskFirst() {
        HWND first = FindWindowExW(HWND_MESSAGE, nullptr, kWindowClass, nullptr);
        if (first == nullptr) return;
        DWORD process = 0;
        GetWindowThreadProcessId(first, &process);
        AllowSetForegroundWindow(process);
        PostMessageW(first, kActivate, 0, static_cast<LPARAM>(GetMessageTime()));
    }

    static LRESULT CALLBACK OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        } else if (message == kActivate) {
            auto* self = reinterpret_cast<Claimant*>(GetWindowLongPtrW(window, GWLP_USERDATA));
            if (self && self->m_activate) self->m_activate(static_cast<std::uint32_t>(lParam));
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    win32::KernelHandle m_mutex;
    HWND m_window = nullptr;
    Activate m_activate;
};

SingleInstance::SingleInstance() : m_claimant(std::make_unique<Claimant>()) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::Claim(Activate activate) {
    return m_claimant->Claim(std::move(activate));
}

}  // namespace platform
