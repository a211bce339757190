#pragma once
// Pages may not save files: every download that a page of the view would start (an
// attachment, a response the view cannot show, a link with a download attribute, a
// blob) is refused before anything is written, with one line on standard error.

#include <webkit2/webkit2.h>

// Refuses the view's downloads for as long as the view lives.
void RefusePageDownloads(WebKitWebView* view);
