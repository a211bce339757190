/*
 * Answers HTTP and HTTPS requests with libsoup on a thread and main context of its own, so a test
 * can block while it is being served. The constructor waits on a promise until the port is known
 * or listening has failed. Each request is turned into an HttpRequest, matched to a route and
 * answered through libsoup, except raw routes, whose connection is taken over and written by
 * RawResponse. Those objects live in Impl's list and remove themselves when done. Destruction
 * stops the loop from within, then joins the thread before freeing the context.
 */
#include "support/HttpServer.h"

#include <glib.h>
#include <libsoup/soup.h>

#include <algorithm>
#include <future>
#include <list>
#include <stdexcept>
#include <thread>

#include "support/HttpRoutes.h"

namespace testsupport {

class RawResponse;

struct HttpServer::Impl {
    explicit Impl(HttpRoutes& routes) : routes(routes) {}

    HttpRoutes& routes;
    // Used on the server's thread only.
    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
    SoupServer* server = nullptr;
    GTlsCertificate* certificate = nullptr;  // set for https
    // Owns the raw responses under way; taking one out of the list destroys it and closes its
    // connection.
    std::list<std::unique_ptr<RawResponse>> raws;
    std::thread thread;

    void Run(std::uint16_t port, std::promise<std::uint16_t>& ready);
    void OnRequest(SoupServerMessage* msg, const char* path);
    void Remove(RawResponse* raw);
    void Shutdown();
};

// Writes one response by hand as a chain of callbacks: Write, OnWritten, Next, then SendChunk at
// once or after OnDelay, and Write again. At most one write or timer is pending at a time. It
// takes over the stream reference it is given, and must not be destroyed during a write, which
// still uses its buffer and its address.
class RawResponse {
public:
    RawResponse(HttpServer::Impl* owner, GIOStream* stream, HttpRawPlan plan)
        : m_owner(owner),
          m_stream(stream),
          m_plan(std::move(plan)),
          m_cancel(g_cancellable_new()) {}
    ~RawResponse() {
        if (m_timer != nullptr) {
            // Destroying the source keeps OnDelay from firing on a freed object; the unref gives
            // back the reference held in m_timer.
            g_source_destroy(m_timer);
            g_source_unref(m_timer);
        }
        g_io_stream_close(m_stream, nullptr, nullptr);
        g_object_unref(m_stream);
        g_object_unref(m_cancel);
    }
    RawResponse(const RawResponse&) = delete;
    RawResponse& operator=(const RawResponse&) = delete;

    // Sends the head alone. m_sent stays 0, so Next starts the body once the head is written.
    void Start() {
        m_buffer = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n";
        if (m_plan.declaredLength)
            m_buffer += "Content-Length: " + std::to_string(*m_plan.declaredLength) + "\r\n";
        m_buffer += "Connection: close\r\n\r\n";
        Write();
    }

    // Ends the response; returns true when it can go at once (no write in flight).
    bool Cancel() {
        g_cancellable_cancel(m_cancel);
        return !m_writing;
    }

private:
    // The asynchronous write does not copy m_buffer, so the buffer has to stay untouched until
    // OnWritten.
    void Write() {
        m_writing = true;
        g_output_stream_write_all_async(g_io_stream_get_output_stream(m_stream), m_buffer.data(),
                                        m_buffer.size(), G_PRIORITY_DEFAULT, m_cancel, OnWritten,
                                        this);
    }

    static void OnWritten(GObject* source, GAsyncResult* result, gpointer data) {
        auto* self = static_cast<RawResponse*>(data);
        self->m_writing = false;
        const gboolean ok =
            g_output_stream_write_all_finish(G_OUTPUT_STREAM(source), result, nullptr, nullptr);
        // A client that hung up and a cancelled response both end here. Remove deletes self, so
        // nothing may use it afterwards.
        if (!ok || g_cancellable_is_cancelled(self->m_cancel)) return self->m_owner->Remove(self);
        self->Next();
    }

    static gboolean OnDelay(gpointer data) {
        auto* self = static_cast<RawResponse*>(data);
        // The timer fires once: the reference goes here and G_SOURCE_REMOVE detaches the source.
        // Clearing m_timer keeps the destructor from releasing it again.
        g_source_unref(self->m_timer);
        self->m_timer = nullptr;
        self->SendChunk();
        return G_SOURCE_REMOVE;
    }

    void Next() {
        if (m_sent >= m_plan.size) {
            // A held-open response stays in the list with nothing pending, until Shutdown cancels
            // it.
            if (!m_plan.holdOpen) m_owner->Remove(this);
            return;
        }
        // m_sent > 0 means the first chunk follows the head without a pause.
        if (m_sent > 0 && m_plan.delay.count() > 0) {
            m_timer = g_timeout_source_new(static_cast<guint>(m_plan.delay.count()));
            g_source_set_callback(m_timer, OnDelay, this, nullptr);
            g_source_attach(m_timer, m_owner->context);
            return;
        }
        SendChunk();
    }

    void SendChunk() {
        // The minimum is taken in 64 bits before narrowing, so a body larger than size_t can hold
        // still gives a correct chunk.
        const std::size_t n = static_cast<std::size_t>(
            std::min<std::uint64_t>(m_plan.chunkSize, m_plan.size - m_sent));
        m_buffer.resize(n);
        m_plan.generator(m_sent, m_buffer.data(), n);
        m_sent += n;
        Write();
    }

    HttpServer::Impl* m_owner;
    GIOStream* m_stream;
    HttpRawPlan m_plan;
    GCancellable* m_cancel;
    GSource* m_timer = nullptr;
    std::string m_buffer;
    std::uint64_t m_sent = 0;
    bool m_writing = false;
};

namespace {

// Copies all it needs out of the message, so the result can be logged and kept after the message
// is gone. When a header is repeated, the last value wins.
HttpRequest ReadRequest(SoupServerMessage* msg, const char* path) {
    HttpRequest r;
    r.method = soup_server_message_get_method(msg);
    r.path = path;
    if (const char* q = g_uri_get_query(soup_server_message_get_uri(msg))) r.query = q;
    soup_message_headers_foreach(
        soup_server_message_get_request_headers(msg),
        [](const char* name, const char* value, gpointer data) {
            static_cast<HttpRequest*>(data)->headers[LowerHeaderName(name)] = value;
        },
        &r);
    GBytes* body = soup_message_body_flatten(soup_server_message_get_request_body(msg));
    gsize size = 0;
    const auto* bytes = static_cast<const char*>(g_bytes_get_data(body, &size));
    // An empty body may come as a null pointer, which assign must not be given.
    if (bytes != nullptr) r.body.assign(bytes, size);
    g_bytes_unref(body);
    return r;
}

void Answer(SoupServerMessage* msg, const HttpResponse& response) {
    soup_server_message_set_status(msg, static_cast<guint>(response.status), nullptr);
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
    for (const auto& [name, value] : response.headers)
        soup_message_headers_append(headers, name.c_str(), value.c_str());
    // The response belongs to the caller and goes away before libsoup sends it, hence
    // SOUP_MEMORY_COPY.
    soup_server_message_set_response(msg, response.contentType.c_str(), SOUP_MEMORY_COPY,
                                     response.body.data(), response.body.size());
}

}  // namespace

// Runs on the server's thread, handlers included, so a handler that blocks holds up every other
// request.
void HttpServer::Impl::OnRequest(SoupServerMessage* msg, const char* path) {
    const HttpRequest request = ReadRequest(msg, path);
    const HttpRoute route = routes.Answering(request);
    switch (route.kind) {
        case HttpRoute::Kind::Static:
            soup_server_message_set_status(msg, 200, nullptr);
            soup_server_message_set_response(msg, route.contentType.c_str(), SOUP_MEMORY_COPY,
                                             route.body->data(), route.body->size());
            break;
        case HttpRoute::Kind::Status:
            soup_server_message_set_status(msg, static_cast<guint>(route.status), nullptr);
            soup_server_message_set_response(msg, "text/plain", SOUP_MEMORY_COPY, "", 0);
            break;
        case HttpRoute::Kind::Redirect:
            soup_server_message_set_redirect(msg, static_cast<guint>(route.status),
                                             route.location.c_str());
            break;
        case HttpRoute::Kind::Handler:
            Answer(msg, route.handler(request));
            break;
        case HttpRoute::Kind::Raw: {
            GIOStream* stream = soup_server_message_steal_connection(msg);
            if (stream == nullptr) break;
            // The response joins the list before it starts, because Remove looks for it there when
            // it ends.
            raws.push_back(std::make_unique<RawResponse>(this, stream, route.raw));
            raws.back()->Start();
            break;
        }
    }
}

// Destroys raw, often while one of its own methods is running, so callers return right after.
void HttpServer::Impl::Remove(RawResponse* raw) {
    raws.remove_if([raw](const std::unique_ptr<RawResponse>& p) { return p.get() == raw; });
}

void HttpServer::Impl::Run(std::uint16_t port, std::promise<std::uint16_t>& ready) {
    // Sockets and asynchronous writes attach to the thread's default context, so this comes before
    // the server is set up; Shutdown pops it on the same thread.
    g_main_context_push_thread_default(context);
    server = SOUP_SERVER(g_object_new(SOUP_TYPE_SERVER, "server-header", "varnosk-test",
                                      "tls-certificate", certificate, nullptr));
    soup_server_add_handler(
        server, nullptr,
        [](SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*, gpointer self) {
            static_cast<Impl*>(self)->OnRequest(msg, path);
        },
        this, nullptr);
    GError* error = nullptr;
    const auto options = static_cast<SoupServerListenOptions>(
        SOUP_SERVER_LISTEN_IPV4_ONLY | (certificate != nullptr ? SOUP_SERVER_LISTEN_HTTPS : 0));
    if (!soup_server_listen_local(server, port, options, &error)) {
        std::string message = error->message;
        g_error_free(error);
        Shutdown();
        ready.set_exception(
            std::make_exception_ptr(std::runtime_error("cannot listen: " + message)));
        return;
    }
    // Port 0 lets the system choose a free port, so the real number is read back from the server.
    // Both the list and its URIs are ours to free.
    GSList* uris = soup_server_get_uris(server);
    const int actual = uris != nullptr ? g_uri_get_port(static_cast<GUri*>(uris->data)) : -1;
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    ready.set_value(static_cast<std::uint16_t>(actual));

    g_main_loop_run(loop);
    Shutdown();
}

// Runs on the server's thread. Responses that are idle or waiting on a timer go at once; for the
// others the context is iterated until OnWritten removes them. What the disconnect leaves pending
// is then run before the context is popped.
void HttpServer::Impl::Shutdown() {
    // Pending writes finish (cancelled) on this context before their objects go.
    for (auto it = raws.begin(); it != raws.end();)
        it = (*it)->Cancel() ? raws.erase(it) : std::next(it);
    while (!raws.empty()) g_main_context_iteration(context, TRUE);
    soup_server_disconnect(server);
    g_object_unref(server);
    server = nullptr;
    while (g_main_context_pending(context)) g_main_context_iteration(context, FALSE);
    g_main_context_pop_thread_default(context);
}

HttpServer::HttpServer(std::uint16_t port)
    : m_routes(std::make_unique<HttpRoutes>()), m_impl(std::make_unique<Impl>(*m_routes)) {
    Start(port);
}

HttpServer::HttpServer(const TlsFiles& tls, std::uint16_t port)
    : m_routes(std::make_unique<HttpRoutes>()), m_impl(std::make_unique<Impl>(*m_routes)) {
    GError* error = nullptr;
    // Set before Start, since Run reads it on the new thread to choose HTTPS. A failure here
    // throws before there is a thread or context to undo.
    m_impl->certificate =
        g_tls_certificate_new_from_files(tls.certificate.c_str(), tls.key.c_str(), &error);
    if (m_impl->certificate == nullptr) {
        const std::string message = error->message;
        g_error_free(error);
        throw std::runtime_error("cannot load the TLS certificate: " + message);
    }
    Start(port);
}

// Blocks until Run fulfils the promise, which is why the thread can borrow ready from this stack
// frame.
void HttpServer::Start(std::uint16_t port) {
    m_impl->context = g_main_context_new();
    m_impl->loop = g_main_loop_new(m_impl->context, FALSE);
    std::promise<std::uint16_t> ready;
    std::future<std::uint16_t> started = ready.get_future();
    m_impl->thread = std::thread([this, port, &ready] { m_impl->Run(port, ready); });
    try {
        m_port = started.get();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the thread, loop, context and
        // certificate are released here.
        m_impl->thread.join();
        g_main_loop_unref(m_impl->loop);
        g_main_context_unref(m_impl->context);
        g_clear_object(&m_impl->certificate);
        throw;
    }
}

HttpServer::~HttpServer() {
    // Run reports the port before it enters the loop, so a direct g_main_loop_quit could come too
    // early and be lost. An idle source waits in the context and is run only once the loop is
    // turning.
    GSource* quit = g_idle_source_new();
    g_source_set_callback(
        quit,
        [](gpointer loop) {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
        },
        m_impl->loop, nullptr);
    g_source_attach(quit, m_impl->context);
    g_source_unref(quit);
    m_impl->thread.join();
    g_main_loop_unref(m_impl->loop);
    g_main_context_unref(m_impl->context);
    g_clear_object(&m_impl->certificate);
}

std::string HttpServer::Url(std::string_view path) const {
    return (m_impl->certificate != nullptr ? "https://" : "http://") + HostPort() +
           std::string(path);
}

}  // namespace testsupport
