#pragma once
// The HTTP transport over libcurl, loaded at run time (CurlLibrary).

#include "platform/HttpTransport.h"
#include "platform/posix/CurlLibrary.h"

namespace platform {

class CurlTransport : public HttpTransport {
public:
    // Through the libcurl http loads; it must outlive the transport.
    explicit CurlTransport(CurlLibrary& http) : m_http(http) {}

    HttpResult Get(const HttpGet& request, HttpReceiver& receiver) override;

private:
    CurlLibrary& m_http;
};

}  // namespace platform
