// testsupport::HttpServer over Winsock, for the tests that run under Wine: the same
// routes and fault modes as the libsoup server of the Linux build, one thread for each
// connection, every answer closing its connection. No TLS.
#include "support/HttpServer.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "support/HttpRoutes.h"

namespace testsupport {
namespace {

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 206:
            return "Partial Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 307:
            return "Temporary Redirect";
        case 308:
            return "Permanent Redirect";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 416:
            return "Range Not Satisfiable";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

// send may take fewer bytes than offered, so the loop carries on from where it stopped. Each call
// offers at most 1 MiB, which keeps the narrowing to int from overflowing on a very large body. An
// empty body succeeds without a call.
bool SendAll(SOCKET s, const char* data, std::size_t size) {
    while (size > 0) {
        const int n = send(s, data, static_cast<int>(std::min<std::size_t>(size, 1 << 20)), 0);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The request line and headers, then a body as long as Content-Length says.
std::optional<HttpRequest> ReadRequest(SOCKET s) {
    std::string data;
    std::size_t end = std::string::npos;
    char buffer[8192];
    // The blank line may arrive split across two reads, so the whole buffer is searched again
    // after each one.
    while ((end = data.find("\r\n\r\n")) == std::string::npos) {
        const int n = recv(s, buffer, sizeof buffer, 0);
        // Headers that have grown past 1 MiB without a blank line are given up, as is a connection
        // that closes early.
        if (n <= 0 || data.size() > (1 << 20)) return std::nullopt;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    HttpRequest request;
    std::size_t lineEnd = data.find("\r\n");
    const std::string line = data.substr(0, lineEnd);
    // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the six characters
    // "/a?x=1", split below into the path "/a" and the query "x=1".
    const std::size_t space1 = line.find(' ');
    const std::size_t space2 = line.find(' ', space1 + 1);
    if (space1 == std::string::npos || space2 == std::string::npos) return std::nullopt;
    request.method = line.substr(0, space1);
    std::string target = line.substr(space1 + 1, space2 - space1 - 1);
    if (const std::size_t q = target.find('?'); q != std::string::npos) {
        request.query = target.substr(q + 1);
        target.resize(q);
    }
    request.path = target;
    // lineEnd stands on the line break before the next header. The break after the last header is
    // the first half of the blank line, at end, which stops the loop; a request without headers
    // never enters it.
    while (lineEnd < end) {
        const std::size_t next = data.find("\r\n", lineEnd + 2);
        const std::string header = data.substr(lineEnd + 2, next - lineEnd - 2);
        lineEnd = next;
        const std::size_t colon = header.find(':');
        if (colon == std::string::npos) continue;
        std::string value = header.substr(colon + 1);
        value.erase(0, value.find_first_not_of(" \t"));
        // Names are stored in the form LowerHeaderName gives them, and a repeated header keeps its
        // last value.
        request.headers[LowerHeaderName(header.substr(0, colon))] = value;
    }
    // Reads do not stop at the blank line, so part or all of the body may be here already; the
    // loop below fetches only the rest.
    request.body = data.substr(end + 4);
    const std::string length = request.Header("content-length");
    // Without a Content-Length the body is taken to be complete as it stands, with no further read
    // that could block.
    const std::size_t wanted = length.empty() ? 0 : std::stoul(length);
    while (request.body.size() < wanted) {
        const int n = recv(s, buffer, sizeof buffer, 0);
        if (n <= 0) return std::nullopt;
        request.body.append(buffer, static_cast<std::size_t>(n));
    }
    return request;
}

// When length is empty no Content-Length is sent, and the client can tell the end of the body only
// by the connection closing.
std::string Head(int status, const std::string& contentType,
                 const std::vector<std::pair<std::string, std::string>>& headers,
                 std::optional<std::uint64_t> length) {
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
    if (!contentType.empty()) head += "Content-Type: " + contentType + "\r\n";
    for (const auto& [name, value] : headers) head += name + ": " + value + "\r\n";
    if (length) head += "Content-Length: " + std::to_string(*length) + "\r\n";
    return head + "Connection: close\r\n\r\n";
}

}  // namespace

// State shared by the accepting thread, one thread for each connection and the destructor that
// stops them all.
struct HttpServer::Impl {
    explicit Impl(HttpRoutes& routes) : routes(routes) {}

    HttpRoutes& routes;
    std::mutex mutex;        // guards everything below but the threads' own sockets
    // A socket is listed from its acceptance until just before it is closed, so the destructor can
    // shut down whatever it finds here.
    std::list<SOCKET> open;  // connections being answered
    bool stopping = false;
    std::condition_variable stopped;

    SOCKET listener = INVALID_SOCKET;
    std::thread acceptor;
    // A finished thread stays in the list until the destructor joins it.
    std::list<std::thread> connections;

    void Accept();
    void Answer(SOCKET s);
    void SendRaw(SOCKET s, const HttpRawPlan& plan);
    // Waits for delay, or less when the server stops; false once it stops.
    bool Pause(std::chrono::milliseconds delay) {
        std::unique_lock lock(mutex);
        // wait_for returns the predicate's value, so a stray wake-up does not shorten the pause,
        // and a server already stopping ends it at once.
        return !stopped.wait_for(lock, delay, [this] { return stopping; });
    }
};

void HttpServer::Impl::Accept() {
    for (;;) {
        const SOCKET s = accept(listener, nullptr, nullptr);
        if (s == INVALID_SOCKET) return;  // closed: the server stops
        // Listing the socket and starting its thread happen under one lock. The destructor
        // therefore sees both or neither, and Answer cannot remove the socket before it was added.
        std::lock_guard lock(mutex);
        // A connection accepted just as the server stops has missed the destructor's round of
        // shutdowns, so it is closed here instead of getting a thread.
        if (stopping) {
            closesocket(s);
            return;
        }
        open.push_back(s);
        connections.emplace_back([this, s] { Answer(s); });
    }
}

void HttpServer::Impl::Answer(SOCKET s) {
    // A request that could not be read gets no answer; its connection is just closed.
    if (std::optional<HttpRequest> request = ReadRequest(s)) {
        const HttpRoute route = routes.Answering(*request);
        switch (route.kind) {
            case HttpRoute::Kind::Status: {
                const std::string head = Head(route.status, "text/plain", {}, 0);
                SendAll(s, head.data(), head.size());
                break;
            }
            case HttpRoute::Kind::Static: {
                const std::string head = Head(200, route.contentType, {}, route.body->size());
                // The body is sent only when the head went out whole.
                SendAll(s, head.data(), head.size()) &&
                    SendAll(s, route.body->data(), route.body->size());
                break;
            }
            case HttpRoute::Kind::Redirect: {
                const std::string head =
                    Head(route.status, "text/plain", {{"Location", route.location}}, 0);
                SendAll(s, head.data(), head.size());
                break;
            }
            case HttpRoute::Kind::Handler: {
                const HttpResponse response = route.handler(*request);
                const std::string head = Head(response.status, response.contentType,
                                              response.headers, response.body.size());
                SendAll(s, head.data(), head.size()) &&
                    SendAll(s, response.body.data(), response.body.size());
                break;
            }
            case HttpRoute::Kind::Raw:
                SendRaw(s, route.raw);
                break;
        }
    }
    // Ends the sending side, which tells the client that the answer is complete.
    shutdown(s, SD_SEND);
    std::lock_guard lock(mutex);
    // Removed and closed under the same lock, because the system may reuse a closed socket's
    // number and the destructor could otherwise shut down a stranger.
    open.remove(s);
    closesocket(s);
}

// The declared length and the size really sent are independent, so a plan can promise more than it
// delivers. With size 10 and chunkSize 4 it sends 4, 4 and 2 bytes, pausing before the second and
// the third. chunkSize must be above zero, or the position would not advance.
void HttpServer::Impl::SendRaw(SOCKET s, const HttpRawPlan& plan) {
    const std::string head = Head(200, "application/octet-stream", {}, plan.declaredLength);
    if (!SendAll(s, head.data(), head.size())) return;
    std::vector<char> chunk(plan.chunkSize);
    for (std::uint64_t at = 0; at < plan.size;) {
        if (at > 0 && plan.delay.count() > 0 && !Pause(plan.delay)) return;
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), plan.size - at));
        plan.generator(at, chunk.data(), n);
        if (!SendAll(s, chunk.data(), n)) return;
        at += n;
    }
    // Keeps the connection open and silent until the server stops, or for an hour at most.
    if (plan.holdOpen) Pause(std::chrono::hours(1));
}

// Impl keeps a reference to the routes, so m_routes has to be declared before m_impl in the class:
// it is then built first and destroyed last.
HttpServer::HttpServer(std::uint16_t port)
    : m_routes(std::make_unique<HttpRoutes>()), m_impl(std::make_unique<Impl>(*m_routes)) {
    Start(port);
}

HttpServer::HttpServer(const TlsFiles&, std::uint16_t)
    : m_routes(std::make_unique<HttpRoutes>()), m_impl(std::make_unique<Impl>(*m_routes)) {
    throw std::runtime_error("the Winsock test server has no TLS");
}

void HttpServer::Start(std::uint16_t port) {
    WSADATA wsa{};
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) throw std::runtime_error("WSAStartup failed");
    m_impl->listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one; getsockname below writes the real number into
    // address, from where m_port takes it.
    address.sin_port = htons(port);
    int length = sizeof address;
    if (m_impl->listener == INVALID_SOCKET ||
        bind(m_impl->listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_impl->listener, SOMAXCONN) != 0 ||
        getsockname(m_impl->listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (m_impl->listener != INVALID_SOCKET) closesocket(m_impl->listener);
        WSACleanup();
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
    }
    m_port = ntohs(address.sin_port);
    // Started last, once the socket listens and the port is known. The thread holds a bare pointer
    // to Impl, which stays valid because the destructor joins it.
    m_impl->acceptor = std::thread([impl = m_impl.get()] { impl->Accept(); });
}

// The order matters. Setting the flag and shutting down the open sockets frees threads blocked in
// recv or send, the notification ends the pauses, and closing the listener makes accept fail. The
// accepting thread is joined first, so that nothing is added to connections while the list is
// walked. The lock is released before the joins because Answer needs it to finish. A route's
// handler is not interrupted, so it has to return by itself.
HttpServer::~HttpServer() {
    if (m_impl->listener == INVALID_SOCKET) return;  // the TLS constructor threw
    {
        std::lock_guard lock(m_impl->mutex);
        m_impl->stopping = true;
        for (const SOCKET s : m_impl->open) shutdown(s, SD_BOTH);
    }
    m_impl->stopped.notify_all();
    closesocket(m_impl->listener);
    m_impl->acceptor.join();
    for (std::thread& t : m_impl->connections) t.join();
    WSACleanup();
}

// The path is appended as given, so it should begin with a slash.
std::string HttpServer::Url(std::string_view path) const {
    return "http://" + HostPort() + std::string(path);
}

}  // namespace testsupport
