#pragma once
// The HTTP transport over WinHTTP, with the system's proxy settings. Redirects are
// followed here rather than by WinHTTP, so that the limit and the rule for https are the
// same as on every system and a refused redirect says why.

#include "platform/HttpTransport.h"

namespace platform::win32 {

class WinHttpTransport : public HttpTransport {
public:
    HttpResult Get(const HttpGet& request, HttpReceiver& receiver) override;
};

}  // namespace platform::win32
