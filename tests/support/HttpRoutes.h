#pragma once
// What every backend of testsupport::HttpServer shares: the route of each path and the log
// of the requests, behind one lock, since requests are answered on the server's threads.

#include <mutex>
#include <optional>

#include "support/HttpServer.h"

namespace testsupport {

// A response written by hand on the connection: the fault modes (pauses, early close,
// silence) and bodies generated on the fly.
struct HttpRawPlan {
    std::optional<std::uint64_t>
        declaredLength;      // none: no Content-Length, the close ends the body
    std::uint64_t size = 0;  // bytes actually sent
    BodyGenerator generator;
    std::size_t chunkSize = 256 * 1024;
    std::chrono::milliseconds delay{0};
    bool holdOpen = false;  // after the last byte, keep the connection open and silent
};

struct HttpRoute {
    enum class Kind { Static, Status, Redirect, Handler, Raw } kind = Kind::Status;
    int status = 404;
    std::string contentType;
    std::shared_ptr<const std::string> body;
    std::string location;
    HttpHandler handler;
    HttpRawPlan raw;
};

class HttpRoutes {
public:
    void Set(const std::string& path, HttpRoute route);
    void SetOthers(HttpHandler handler);
    // Logs the request and gives the route that answers it: its path's, else the fallback
    // handler, else a 404.
    HttpRoute Answering(const HttpRequest& request);

    int RequestCount(const std::string& path) const;
    int TotalRequests() const;
    std::vector<HttpRequest> Requests() const;

private:
    mutable std::mutex m_mutex;
    std::map<std::string, HttpRoute> m_routes;
    HttpHandler m_others;
    std::vector<HttpRequest> m_log;
};

// Header names are kept in lower case.
std::string LowerHeaderName(std::string_view name);

}  // namespace testsupport
