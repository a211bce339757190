#pragma once
// DWebBrowserEvents2::BeforeNavigate2 as the host reads it: the control asks before
// anything is requested, so a refused address is never fetched, not even by the main
// frame (the answer: HostDecisions.h).

#include <oaidl.h>
#include <windows.h>

#include <optional>
#include <string>

struct BeforeNavigateRequest {
    std::u16string url;
    IDispatch* browser = nullptr;  // the frame's browser object (not held)
    VARIANT_BOOL* cancel = nullptr;
};

// The event's arguments (right to left in DISPPARAMS: pDisp, URL, Flags, TargetFrameName,
// PostData, Headers, Cancel); nothing when they are not what the event sends.
std::optional<BeforeNavigateRequest> ReadBeforeNavigate2(const DISPPARAMS& params);

// Whether browser is the top frame's: COM identity is the IUnknown of each.
bool IsSameObject(IUnknown* a, IUnknown* b);
