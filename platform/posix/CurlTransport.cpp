#include "platform/posix/CurlTransport.h"

#include "platform/AsciiText.h"
#include "platform/ProxyLookup.h"

namespace platform {
namespace {

constexpr long kBufferSize = 256 * 1024;

// An easy handle and the library it came from.
class CurlHandle {
public:
    explicit CurlHandle(const CurlFunctions& api) : m_api(api), m_handle(api.easyInit()) {}
    ~CurlHandle() {
        if (m_handle != nullptr) m_api.easyCleanup(m_handle);
    }
    CurlHandle(const CurlHandle&) = delete;
    CurlHandle& operator=(const CurlHandle&) = delete;

    CURL* get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

private:
    const CurlFunctions& m_api;
    CURL* m_handle;
};

HttpError FromCurl(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpError::NameNotResolved;
        case CURLE_COULDNT_CONNECT:
            return HttpError::ConnectFailed;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::TimedOut;
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
            return HttpError::ConnectionReset;
        case CURLE_PARTIAL_FILE:
            return HttpError::Truncated;
        case CURLE_TOO_MANY_REDIRECTS:
            return HttpError::TooManyRedirects;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return HttpError::UnsupportedAddress;
        case CURLE_PEER_FAILED_VERIFICATION:
            return HttpError::Certificate;
        case CURLE_FILESIZE_EXCEEDED:
            return HttpError::TooLarge;
        case CURLE_WRITE_ERROR:
        case CURLE_ABORTED_BY_CALLBACK:
            return HttpError::Stopped;
        default:
            return HttpError::Other;
    }
}

// The state of one request, shared with curl's callbacks.
struct Session {
    const CurlFunctions& api;
    CURL* curl;
    HttpReceiver& receiver;
    bool started = false;  // the final answer's body has begun

    long Status() const {
        long status = 0;
        api.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        return status;
    }

    HttpHead Head() const {
        HttpHead head;
        head.status = Status();
        curl_off_t length = -1;
        api.easyGetinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        head.length = length > 0 ? static_cast<std::uint64_t>(length) : 0;
        curl_header* range = nullptr;
        if (api.easyHeader(curl, "Content-Range", 0, CURLH_HEADER, -1, &range) == CURLHE_OK)
            head.contentRange = range->value;
        return head;
    }

    size_t OnBody(const char* data, size_t size) {
        if (!started) {
            started = true;
            if (!receiver.OnHead(Head())) return CURL_WRITEFUNC_ERROR;
        }
        return receiver.OnBody(data, size) ? size : CURL_WRITEFUNC_ERROR;
    }

    static size_t Write(char* data, size_t size, size_t count, void* self) {
        return static_cast<Session*>(self)->OnBody(data, size * count);
    }
    static int Progress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
        auto* s = static_cast<Session*>(self);
        return s->receiver.OnProgress(static_cast<std::uint64_t>(now),
                                      total > 0 ? static_cast<std::uint64_t>(total) : 0)
                   ? 0
                   : 1;
    }
};

// The desktop's choice alone decides: curl's own reading of the proxy variables (which
// leaves out upper-case HTTP_PROXY and knows nothing of the desktop's settings) is off.
void UseProxy(const CurlFunctions& api, CURL* curl, const std::string& proxy) {
    api.easySetopt(curl, CURLOPT_PROXY, proxy.c_str());
    api.easySetopt(curl, CURLOPT_NOPROXY, proxy.empty() ? "*" : "");
}

void Configure(const CurlFunctions& api, CURL* curl, const std::string& url,
               const HttpLimits& limits, char* errorBuffer) {
    api.easySetopt(curl, CURLOPT_URL, url.c_str());
    api.easySetopt(curl, CURLOPT_USERAGENT, "varnosk");
    api.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    api.easySetopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    api.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    // An https address keeps to https through its redirects; certificates are always
    // checked against the system's trust store.
    const bool secure = StartsWithIgnoringAsciiCase(url, "https://");
    api.easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    api.easySetopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    api.easySetopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    api.easySetopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
    api.easySetopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds);
    api.easySetopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytes);
    api.easySetopt(curl, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    api.easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    api.easySetopt(curl, CURLOPT_BUFFERSIZE, kBufferSize);
}

}  // namespace

HttpResult CurlTransport::Get(const HttpGet& request, HttpReceiver& receiver) {
    const Result<const CurlFunctions*> loaded = m_http.Load();
    if (!loaded) return Fail(HttpFailure{HttpError::Unavailable, 0, loaded.Error().reason});
    const Result<std::string> proxy = ProxyFor(request.url);
    if (!proxy) return Fail(HttpFailure{HttpError::Unavailable, 0, proxy.Error().reason});
    const CurlFunctions& api = **loaded;
    CurlHandle curl(api);
    if (!curl) return Fail(HttpFailure{HttpError::Unavailable, 0, "cannot set up the HTTP client"});

    Session session{api, curl.get(), receiver};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Configure(api, curl.get(), request.url, request.limits, errorBuffer);
    api.easySetopt(curl.get(), CURLOPT_WRITEFUNCTION, Session::Write);
    api.easySetopt(curl.get(), CURLOPT_WRITEDATA, &session);
    api.easySetopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
    api.easySetopt(curl.get(), CURLOPT_XFERINFOFUNCTION, Session::Progress);
    api.easySetopt(curl.get(), CURLOPT_XFERINFODATA, &session);
    UseProxy(api, curl.get(), *proxy);
    const std::string range = std::to_string(request.from) + "-";
    if (request.from > 0) api.easySetopt(curl.get(), CURLOPT_RANGE, range.c_str());

    const CURLcode code = api.easyPerform(curl.get());
    const long status = session.Status();
    if (code == CURLE_OK) return status;
    return Fail(HttpFailure{FromCurl(code), status,
                            errorBuffer[0] != '\0' ? errorBuffer : api.easyStrerror(code)});
}

HttpTransport& HttpTransport::System() {
    // Never freed, as the library: a download's thread may still use it while the process
    // exits.
    // NOLINTNEXTLINE(cppcoreguidelines-owning-memory)
    static CurlTransport* const transport = new CurlTransport(CurlLibrary::Process());
    return *transport;
}

}  // namespace platform
