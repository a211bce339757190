#pragma once
// A page whose certificate is refused is never shown: WebKit checks it against the
// system's trust store and this program never overrides that. Instead of the page the
// view shows the error page naming what is wrong with the certificate, and standard
// error gets one line about it.

#include <webkit2/webkit2.h>

void ShowTlsFailures(WebKitWebView* view);
