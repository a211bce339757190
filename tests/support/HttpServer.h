#pragma once
// A real HTTP server for tests, benchmarks and the demo: libsoup 3 on 127.0.0.1, on its
// own thread with its own main context, so a client may block the calling thread (or the
// GUI thread) while the server answers.
//
//     testsupport::HttpServer server;                  // ephemeral port
//     server.Serve("/f.exe", bytes);                   // 200 with a body
//     server.ServeStatus("/missing", 404);
//     server.Redirect("/old", server.Url("/f.exe"));
//     server.ServeSlow("/slow", bytes, 4096, 20ms);    // chunks with pauses
//     server.ServeTruncated("/cut", "half", 1000);      // announces 1000 bytes, sends 4, closes
//     server.ServeStall("/stall", 1000);               // headers, then silence
//     server.ServeUnsized("/u", bytes);                // no Content-Length, ended by the close
//     server.ServeGenerated("/big", 1 << 30, fill);    // made on the fly, no memory
//     server.Handle("/page", [](const HttpRequest& r) { return HttpResponse{...}; });
//     ... server.Url("/f.exe") ... server.RequestCount("/f.exe") ...
//
// Routes match the path exactly (the query is not part of it); a later route for the same
// path replaces the earlier one, also while the server runs. Unrouted paths go to the
// fallback handler (404 unless HandleOthers set one). Handlers and body generators run on
// the server's thread. Every request is logged before it is answered.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class HttpRoutes;

struct HttpRequest {
    std::string method;
    std::string path;
    std::string query;                           // without the '?'
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;

    // The header's value, or empty; name in any case.
    std::string Header(std::string_view name) const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "text/html; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

// 206 with body's bytes from `from` on, labelled with their Content-Range.
HttpResponse PartialContent(const std::string& body, std::uint64_t from);

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;
// Fills out with the n body bytes that start at offset.
using BodyGenerator = std::function<void(std::uint64_t offset, char* out, std::size_t n)>;

// PEM files of a server certificate (its chain) and its private key.
struct TlsFiles {
    std::string certificate;
    std::string key;
};

class HttpServer {
public:
    // Listens on 127.0.0.1 at port (0: a free one). Throws std::runtime_error when it
    // cannot listen.
    explicit HttpServer(std::uint16_t port = 0);
    // The same over TLS (https) with this certificate; throws when the files do not load.
    explicit HttpServer(const TlsFiles& tls, std::uint16_t port = 0);
    // Stops the server; open connections are closed.
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    std::uint16_t Port() const { return m_port; }
    std::string HostPort() const;                  // "127.0.0.1:<port>"
    std::string Url(std::string_view path) const;  // "http(s)://127.0.0.1:<port><path>"

    void Serve(const std::string& path, std::string body,
               std::string contentType = "application/octet-stream");
    void ServeStatus(const std::string& path, int status);
    void Redirect(const std::string& path, std::string location, int status = 302);
    // The body in chunks of chunkSize bytes with delay before each chunk after the first.
    void ServeSlow(const std::string& path, std::string body, std::size_t chunkSize,
                   std::chrono::milliseconds delay);
    // Announces declaredLength bytes, sends only sent, then closes the connection.
    void ServeTruncated(const std::string& path, std::string sent, std::uint64_t declaredLength);
    // The body with no Content-Length: closing the connection ends it.
    void ServeUnsized(const std::string& path, std::string body);
    // Sends the headers for declaredLength bytes, then nothing until the server stops.
    void ServeStall(const std::string& path, std::uint64_t declaredLength);
    // A body of size bytes made on the fly, so that huge bodies take no memory.
    void ServeGenerated(const std::string& path, std::uint64_t size, BodyGenerator generator);
    void Handle(const std::string& path, HttpHandler handler);
    void HandleOthers(HttpHandler handler);

    int RequestCount(const std::string& path) const;
    int TotalRequests() const;
    std::vector<HttpRequest> Requests() const;

    struct Impl;

private:
    void Start(std::uint16_t port);

    // Before m_impl: the server's threads answer from it until they end.
    std::unique_ptr<HttpRoutes> m_routes;
    std::unique_ptr<Impl> m_impl;
    std::uint16_t m_port = 0;
};

}  // namespace testsupport
