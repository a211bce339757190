#pragma once
// window.external for the pages of a web view. A script that runs first in every
// frame defines window.external as a stand-in whose every property read and call is
// a synchronous request to the program, answered by GetIDsOfNames and Invoke on the
// program's scripting object (see browser/ExternalProtocol.h). A call returns to
// the page only after Invoke has returned. Frames whose origin is not trusted see
// no members at all.

#include <webkit2/webkit2.h>

#include <functional>

#include "platform/Automation.h"

// Gives the view's pages their window.external. getExternal is asked once per
// request from a trusted frame and hands out the object with a reference, which the
// bridge releases when the request is answered. Attaching again replaces getExternal.
void AttachExternalBridge(WebKitWebView* view, std::function<platform::IDispatch*()> getExternal);
