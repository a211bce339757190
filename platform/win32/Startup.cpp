#include "platform/Startup.h"

#include <ole2.h>
#include <windows.h>

#include "platform/win32/WideText.h"

namespace platform {

// The GUI thread is an OLE apartment: the WebBrowser control is hosted in place there, and
// its pages' scripts call back on it. The DPI awareness comes from the manifest.
Result<void> StartGui(int*, char***) {
    if (GetSystemMetrics(SM_CMONITORS) < 1) return Fail(0, "no display to show the windows on");
    if (const HRESULT ole = OleInitialize(nullptr); FAILED(ole))
        return Fail(0, "cannot start OLE: " + win32::SystemMessage(static_cast<DWORD>(ole)));
    return {};
}

}  // namespace platform
