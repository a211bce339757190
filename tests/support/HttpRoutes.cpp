/*
 * Turns the server's setup calls into route records and looks up the record that answers each
 * request. The Serve and Handle methods each fill in an HttpRoute and store it under its path,
 * where it replaces an earlier one. The backend then calls Answering, which logs the request and
 * hands out a copy of the route. Routes and log share one mutex, so a test may change routes or
 * read the log while requests are being answered.
 */
#include "support/HttpRoutes.h"

#include <algorithm>

namespace testsupport {
namespace {

// The returned function shares ownership of the body, so the bytes outlive the call that set the
// route. It does no bounds check: offset + n must stay within the body.
BodyGenerator FromString(std::shared_ptr<const std::string> body) {
    return [body](std::uint64_t offset, char* out, std::size_t n) {
        std::copy_n(body->data() + offset, n, out);
    };
}

// declared is what the header promises and size is what is sent; the fault modes come from letting
// the two differ.
HttpRoute RawRoute(std::optional<std::uint64_t> declared, std::uint64_t size,
                   BodyGenerator generator) {
    HttpRoute route;
    route.kind = HttpRoute::Kind::Raw;
    route.raw.declaredLength = declared;
    route.raw.size = size;
    route.raw.generator = std::move(generator);
    return route;
}

}  // namespace

// For a 10-byte body and from = 4 this sends six bytes with "bytes 4-9/10", as the last position
// is inclusive. A from beyond the body's size makes substr throw std::out_of_range.
HttpResponse PartialContent(const std::string& body, std::uint64_t from) {
    const std::string last = std::to_string(body.empty() ? 0 : body.size() - 1);
    return HttpResponse{206,
                        "application/octet-stream",
                        body.substr(from),
                        {{"Content-Range", "bytes " + std::to_string(from) + "-" + last + "/" +
                                               std::to_string(body.size())}}};
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string LowerHeaderName(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Lower-cases the name to match the stored keys. A missing header and one with an empty value both
// give an empty string.
std::string HttpRequest::Header(std::string_view name) const {
    const auto it = headers.find(LowerHeaderName(name));
    return it != headers.end() ? it->second : std::string();
}

void HttpRoutes::Set(const std::string& path, HttpRoute route) {
    std::lock_guard lock(m_mutex);
    m_routes[path] = std::move(route);
}

void HttpRoutes::SetOthers(HttpHandler handler) {
    std::lock_guard lock(m_mutex);
    m_others = std::move(handler);
}

// Returns a copy, so the lock is released before the caller runs a handler, and that handler can
// use the routes or the log without deadlock. Requests that end in a 404 are logged too.
HttpRoute HttpRoutes::Answering(const HttpRequest& request) {
    std::lock_guard lock(m_mutex);
    m_log.push_back(request);
    if (const auto it = m_routes.find(request.path); it != m_routes.end()) return it->second;
    HttpRoute route;
    if (m_others) {
        route.kind = HttpRoute::Kind::Handler;
        route.handler = m_others;
    }
    // With no fallback handler this is still the default route: Kind::Status with 404.
    return route;
}

int HttpRoutes::RequestCount(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count_if(m_log.begin(), m_log.end(),
                                          [&](const HttpRequest& r) { return r.path == path; }));
}

int HttpRoutes::TotalRequests() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_log.size());
}

// Copies the log under the lock, so the caller's list stays fixed while new requests arrive.
std::vector<HttpRequest> HttpRoutes::Requests() const {
    std::lock_guard lock(m_mutex);
    return m_log;
}

std::string HttpServer::HostPort() const {
    return "127.0.0.1:" + std::to_string(m_port);
}

void HttpServer::Serve(const std::string& path, std::string body, std::string contentType) {
    HttpRoute route;
    route.kind = HttpRoute::Kind::Static;
    route.contentType = std::move(contentType);
    route.body = std::make_shared<const std::string>(std::move(body));
    m_routes->Set(path, std::move(route));
}

void HttpServer::ServeStatus(const std::string& path, int status) {
    HttpRoute route;
    route.status = status;
    m_routes->Set(path, std::move(route));
}

void HttpServer::Redirect(const std::string& path, std::string location, int status) {
    HttpRoute route;
    route.kind = HttpRoute::Kind::Redirect;
    route.status = status;
    route.location = std::move(location);
    m_routes->Set(path, std::move(route));
}

void HttpServer::ServeSlow(const std::string& path, std::string body, std::size_t chunkSize,
                           std::chrono::milliseconds delay) {
    auto shared = std::make_shared<const std::string>(std::move(body));
    HttpRoute route = RawRoute(shared->size(), shared->size(), FromString(shared));
    // A chunk size of 0 would send nothing and never advance, so at least one byte goes each time.
    // Ten bytes in chunks of 4 go out as 4, 4 and 2, with the delay before the second and third.
    route.raw.chunkSize = std::max<std::size_t>(chunkSize, 1);
    route.raw.delay = delay;
    m_routes->Set(path, std::move(route));
}

void HttpServer::ServeTruncated(const std::string& path, std::string sent,
                                std::uint64_t declaredLength) {
    auto shared = std::make_shared<const std::string>(std::move(sent));
    // With 10 bytes sent and 100 declared, the connection closes 90 bytes short of what the client
    // was told.
    m_routes->Set(path, RawRoute(declaredLength, shared->size(), FromString(shared)));
}

void HttpServer::ServeUnsized(const std::string& path, std::string body) {
    auto shared = std::make_shared<const std::string>(std::move(body));
    m_routes->Set(path, RawRoute(std::nullopt, shared->size(), FromString(shared)));
}

void HttpServer::ServeStall(const std::string& path, std::uint64_t declaredLength) {
    // Size 0 means the empty generator is never called: only the head goes out, then holdOpen
    // leaves the client waiting.
    HttpRoute route = RawRoute(declaredLength, 0, {});
    route.raw.holdOpen = true;
    m_routes->Set(path, std::move(route));
}

void HttpServer::ServeGenerated(const std::string& path, std::uint64_t size,
                                BodyGenerator generator) {
    // The generator is asked for pieces in rising order: 600 KiB at the default chunk size comes
    // as 256, 256 and 88 KiB.
    m_routes->Set(path, RawRoute(size, size, std::move(generator)));
}

void HttpServer::Handle(const std::string& path, HttpHandler handler) {
    HttpRoute route;
    route.kind = HttpRoute::Kind::Handler;
    route.handler = std::move(handler);
    m_routes->Set(path, std::move(route));
}

void HttpServer::HandleOthers(HttpHandler handler) {
    m_routes->SetOthers(std::move(handler));
}

int HttpServer::RequestCount(const std::string& path) const {
    return m_routes->RequestCount(path);
}

int HttpServer::TotalRequests() const {
    return m_routes->TotalRequests();
}

std::vector<HttpRequest> HttpServer::Requests() const {
    return m_routes->Requests();
}

}  // namespace testsupport
