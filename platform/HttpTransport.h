#pragma once
// One HTTP GET through the system's HTTP client, its body handed to a receiver as it
// arrives. What the body is for (a file, a digest, resuming) is the caller's business;
// the transport only fetches: it follows redirects (an https address only to https),
// checks certificates against the system's trust store, goes through the proxy the
// desktop chooses for the address and keeps to the limits given. It may run on any
// thread; the receiver is called on that thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Result.h"

namespace platform {

struct HttpLimits {
    long connectTimeoutSeconds = 30;
    // The transfer is given up when fewer than lowSpeedBytes per second arrive for
    // lowSpeedSeconds in a row (a stalled server).
    long lowSpeedBytes = 1;
    long lowSpeedSeconds = 30;
    std::uint64_t maxBytes = std::uint64_t{256} << 20;  // an answer announcing more is refused
    long maxRedirects = 5;
};

struct HttpGet {
    std::string url;
    std::uint64_t from = 0;  // above 0: only the body from this byte on is asked for
    HttpLimits limits;
};

// The final answer, as its body begins.
struct HttpHead {
    long status = 0;
    std::uint64_t length = 0;                 // of this answer's body as announced; 0: unknown
    std::optional<std::string> contentRange;  // the Content-Range header's value
};

class HttpReceiver {
public:
    virtual ~HttpReceiver() = default;
    // Each returns false to stop the transfer; it then fails as Stopped.
    virtual bool OnHead(const HttpHead& head) = 0;
    virtual bool OnBody(const char* data, std::size_t size) = 0;
    // Bytes of this answer's body so far, and its announced length (0 while unknown).
    virtual bool OnProgress(std::uint64_t received, std::uint64_t total) = 0;
};

enum class HttpError {
    Unavailable,  // the HTTP client could not be loaded or set up
    NameNotResolved,
    ConnectFailed,  // refused or unreachable
    TimedOut,       // connect timeout or stalled transfer
    ConnectionReset,
    Truncated,  // the connection closed before the announced length arrived
    TooManyRedirects,
    UnsupportedAddress,  // malformed, or a redirect to a scheme other than http(s)
    Certificate,
    TooLarge,  // the answer announced more than maxBytes
    Stopped,   // the receiver stopped it
    Other,
};

struct HttpFailure {
    HttpError error = HttpError::Other;
    long status = 0;     // of the last answer, when one came
    std::string detail;  // the client's own description, in UTF-8
};

// Succeeds with the final answer's status (any status: a 404 is a completed transfer).
using HttpResult = Result<long, HttpFailure>;

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual HttpResult Get(const HttpGet& request, HttpReceiver& receiver) = 0;

    // The system's client, loaded on its first Get and kept until the process ends.
    static HttpTransport& System();
};

}  // namespace platform
