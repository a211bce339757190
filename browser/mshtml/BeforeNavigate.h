#pragma once
// DWebBrowserEvents2::BeforeNavigate2 as the host reads it, and the navigation rules'
// answer: the control asks before anything is requested, so a refused address is never
// fetched, not even by the main frame.

#include <oaidl.h>
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

struct BeforeNavigateRequest {
    std::u16string url;
    IDispatch* browser = nullptr;  // the frame's browser object (not held)
    VARIANT_BOOL* cancel = nullptr;
};

// The event's arguments (right to left in DISPPARAMS: pDisp, URL, Flags, TargetFrameName,
// PostData, Headers, Cancel); nothing when they are not what the event sends.
std::optional<BeforeNavigateRequest> ReadBeforeNavigate2(const DISPPARAMS& params);

// Whether the navigation must not happen. The top frame may only go where the main
// frame may show (a trusted host, the start address's origin, an empty page); every
// frame keeps to the schemes the rules allow.
bool RefuseBeforeNavigate(std::u16string_view url, bool topFrame, std::string_view startAddress);

// Whether browser is the top frame's: COM identity is the IUnknown of each.
bool IsSameObject(IUnknown* a, IUnknown* b);
