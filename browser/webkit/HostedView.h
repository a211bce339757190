#pragma once
// A WebKit view as every hosted browser has it: set up by the registered control site
// and given the browser's page scripts before its first load, and zoomed with its
// dialog's scale.

#include <webkit2/webkit2.h>

namespace platform {
class Window;
}

// A new view (floating reference) for a browser in container (null: none yet).
WebKitWebView* MakeHostedView(platform::Window* container);

// The page is zoomed by the dialog's scale, so that it fills the scaled browser area as
// it fills the browser area at scale 1.
void ZoomToScale(WebKitWebView* view, double scale);
