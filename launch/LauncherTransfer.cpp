#include "launch/LauncherTransfer.h"

#include <glib.h>

#include <cerrno>
#include <memory>
#include <optional>

#include "launch/BodySink.h"
#include "launch/CurlLibrary.h"
#include "platform/ProxyLookup.h"

namespace launch {
namespace {

constexpr long kBufferSize = 256 * 1024;
constexpr unsigned kRunnable = 0755;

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

TransferError FromCurl(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return TransferError::None;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return TransferError::NameNotResolved;
        case CURLE_COULDNT_CONNECT:
            return TransferError::ConnectFailed;
        case CURLE_OPERATION_TIMEDOUT:
            return TransferError::TimedOut;
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
            return TransferError::ConnectionReset;
        case CURLE_PARTIAL_FILE:
            return TransferError::Truncated;
        case CURLE_TOO_MANY_REDIRECTS:
            return TransferError::TooManyRedirects;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return TransferError::UnsupportedAddress;
        case CURLE_PEER_FAILED_VERIFICATION:
            return TransferError::Certificate;
        case CURLE_FILESIZE_EXCEEDED:
            return TransferError::TooLarge;
        case CURLE_ABORTED_BY_CALLBACK:
            return TransferError::Cancelled;
        default:
            return TransferError::Network;
    }
}

// Whether a 206 answer's range starts at offset ("bytes N-M/T").
bool RangeStartsAt(const CurlFunctions& api, CURL* curl, std::uint64_t offset) {
    curl_header* header = nullptr;
    if (api.easyHeader(curl, "Content-Range", 0, CURLH_HEADER, -1, &header) != CURLHE_OK)
        return false;
    const std::string expected = "bytes " + std::to_string(offset) + "-";
    return g_ascii_strncasecmp(header->value, expected.c_str(), expected.size()) == 0;
}

// The transport failed: what arrived before is still good for a resumed request.
bool BrokeOff(TransferError error) {
    switch (error) {
        case TransferError::NameNotResolved:
        case TransferError::ConnectFailed:
        case TransferError::TimedOut:
        case TransferError::ConnectionReset:
        case TransferError::Truncated:
        case TransferError::Network:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The state of one request, shared with curl's callbacks.
struct LauncherTransfer::Session {
    const CurlFunctions& api;
    CURL* curl = nullptr;
    LauncherTransfer& owner;
    TransferObserver* observer = nullptr;
    std::uint64_t offset = 0;      // where this answer's body lies in the file
    std::optional<BodySink> sink;  // once the answer's body is being stored
    std::uint64_t received = 0;
    bool rangeRefused = false;  // a resumed request was not answered with the rest
    TransferResult failure;     // set by a callback that stopped the transfer

    Session(const CurlFunctions& a, CURL* c, LauncherTransfer& o, TransferObserver* obs,
            std::uint64_t from)
        : api(a), curl(c), owner(o), observer(obs), offset(from) {}

    size_t Stop(TransferError error, int fileError = 0) {
        failure.error = error;
        failure.fileError = fileError;
        return CURL_WRITEFUNC_ERROR;
    }

    long Status() const {
        long status = 0;
        api.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        return status;
    }

    // On the first byte of an answer's body: whether it is stored, and from where. Only a
    // 200 body, or the rest asked for, is; 0 to go on, else what stops the transfer.
    size_t Begin() {
        const long status = Status();
        if (offset > 0 && (status == 416 || (status == 206 && !RangeStartsAt(api, curl, offset)))) {
            rangeRefused = true;
            return CURL_WRITEFUNC_ERROR;
        }
        if (status == 200) {
            offset = 0;
        } else if (status != 206 || offset == 0) {
            failure.httpStatus = status;
            return Stop(TransferError::HttpStatus);
        }
        if (const size_t full = CheckSpace()) return full;
        if (offset == 0) {
            owner.StartOver();
            if (const int err = owner.m_file.Open()) return Stop(TransferError::File, err);
        }
        sink.emplace(owner.m_file, *owner.m_sha);
        return 0;
    }

    // Before the first byte is written: room for what the server announced.
    size_t CheckSpace() {
        const std::uint64_t announced = Announced();
        const std::optional<std::uint64_t> free = owner.m_file.FreeSpace();
        if (announced == 0 || !free || *free >= announced) return 0;
        failure.bytesNeeded = Whole();
        failure.bytesFree = *free;
        return Stop(TransferError::NoSpace);
    }

    // The length of this answer's body as announced; 0 while unknown.
    std::uint64_t Announced() const {
        curl_off_t length = -1;
        api.easyGetinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        return length > 0 ? static_cast<std::uint64_t>(length) : 0;
    }
    // The whole body's size, the bytes before this answer's included; 0 while unknown.
    std::uint64_t Whole() const {
        const std::uint64_t announced = Announced();
        return announced > 0 ? offset + announced : 0;
    }

    size_t OnBody(const char* data, size_t size) {
        if (owner.m_cancelled.load()) return Stop(TransferError::Cancelled);
        if (!sink)
            if (const size_t stop = Begin()) return stop;
        if (offset + received + size > owner.m_limits.maxBytes)
            return Stop(TransferError::TooLarge);
        // The sink's own error comes out of Finish.
        if (!sink->Push(data, size)) return Stop(TransferError::File);
        received += size;
        return size;
    }

    int OnProgress(curl_off_t total, curl_off_t now) {
        if (observer != nullptr)
            observer->OnProgress(offset + static_cast<std::uint64_t>(now),
                                 total > 0 ? offset + static_cast<std::uint64_t>(total) : 0);
        return owner.m_cancelled.load() ? 1 : 0;
    }

    static size_t Write(char* data, size_t size, size_t count, void* self) {
        return static_cast<Session*>(self)->OnBody(data, size * count);
    }
    static int Progress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
        return static_cast<Session*>(self)->OnProgress(total, now);
    }

    void Attach() {
        api.easySetopt(curl, CURLOPT_WRITEFUNCTION, Write);
        api.easySetopt(curl, CURLOPT_WRITEDATA, this);
        api.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
        api.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
        api.easySetopt(curl, CURLOPT_XFERINFODATA, this);
    }
};

namespace {

// The desktop's choice alone decides: curl's own reading of the proxy variables (which
// leaves out upper-case HTTP_PROXY and knows nothing of the desktop's settings) is off.
void UseProxy(const CurlFunctions& api, CURL* curl, const std::string& proxy) {
    api.easySetopt(curl, CURLOPT_PROXY, proxy.c_str());
    api.easySetopt(curl, CURLOPT_NOPROXY, proxy.empty() ? "*" : "");
}

void Configure(const CurlFunctions& api, CURL* curl, const std::string& url,
               const TransferLimits& limits, char* errorBuffer) {
    api.easySetopt(curl, CURLOPT_URL, url.c_str());
    api.easySetopt(curl, CURLOPT_USERAGENT, "varnosk");
    api.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    api.easySetopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    api.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    // An https address keeps to https through its redirects; certificates are always
    // checked against the system's trust store.
    const bool secure = g_ascii_strncasecmp(url.c_str(), "https://", 8) == 0;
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

LauncherTransfer::LauncherTransfer(std::string url, std::string targetPath,
                                   std::string expectedSha256, TransferLimits limits)
    : LauncherTransfer(std::move(url), std::move(targetPath), std::move(expectedSha256), limits,
                       CurlLibrary::Process()) {}

LauncherTransfer::LauncherTransfer(std::string url, std::string targetPath,
                                   std::string expectedSha256, TransferLimits limits,
                                   CurlLibrary& http)
    : m_url(std::move(url)),
      m_expectedSha256(std::move(expectedSha256)),
      m_limits(limits),
      m_http(http),
      m_file(std::move(targetPath)) {
    for (char& c : m_expectedSha256) c = g_ascii_tolower(c);
}

void LauncherTransfer::StartOver() {
    m_file.Discard();
    m_sha = std::make_unique<platform::Sha256>();
    m_written = 0;
}

TransferResult LauncherTransfer::Run(TransferObserver* observer) {
    TransferResult result;
    std::string error;
    const CurlFunctions* api = m_http.Load(&error);
    std::optional<std::string> proxy;
    if (api != nullptr) proxy = platform::ProxyFor(m_url, &error);
    if (!proxy) {
        result.error = TransferError::Network;
        result.detail = error;
        return result;
    }
    std::optional<TransferResult> answer = Perform(*api, m_written, *proxy, observer);
    if (!answer) {
        // The server would not send the rest: the whole body, from a fresh file.
        StartOver();
        answer = Perform(*api, 0, *proxy, observer);
    }
    return *answer;
}

std::optional<TransferResult> LauncherTransfer::Perform(const CurlFunctions& api,
                                                        std::uint64_t offset,
                                                        const std::string& proxy,
                                                        TransferObserver* observer) {
    TransferResult result;
    CurlHandle curl(api);
    if (!curl) {
        result.error = TransferError::Network;
        result.detail = "cannot set up the HTTP client";
        return result;
    }
    Session session(api, curl.get(), *this, observer, offset);
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Configure(api, curl.get(), m_url, m_limits, errorBuffer);
    session.Attach();
    UseProxy(api, curl.get(), proxy);
    const std::string range = std::to_string(offset) + "-";
    if (offset > 0) api.easySetopt(curl.get(), CURLOPT_RANGE, range.c_str());

    const CURLcode code = api.easyPerform(curl.get());
    result.httpStatus = session.Status();
    result.bytes = session.received;
    const int writeError = session.sink ? session.sink->Finish() : 0;
    if (session.rangeRefused || (offset > 0 && !session.sink && code == CURLE_OK &&
                                 (result.httpStatus == 416 || result.httpStatus == 206)))
        return std::nullopt;

    Judge(session, code, writeError, &result);
    // Only the HTTP layer's own failures have its description to show.
    if (code != CURLE_OK && writeError == 0 && session.failure.error == TransferError::None)
        result.detail = errorBuffer[0] != '\0' ? errorBuffer : api.easyStrerror(code);
    Settle(session, &result);
    return result;
}

void LauncherTransfer::Judge(const Session& session, int curlCode, int writeError,
                             TransferResult* result) {
    if (writeError == ENOSPC) {
        result->error = TransferError::NoSpace;
        result->bytesNeeded = session.Whole();
        result->bytesFree = m_file.FreeSpace().value_or(0);
    } else if (writeError != 0) {
        result->error = TransferError::File;
        result->fileError = writeError;
    } else if (session.failure.error != TransferError::None) {
        result->error = session.failure.error;
        result->fileError = session.failure.fileError;
        result->bytesNeeded = session.failure.bytesNeeded;
        result->bytesFree = session.failure.bytesFree;
    } else if (curlCode != CURLE_OK) {
        result->error = FromCurl(static_cast<CURLcode>(curlCode));
    } else if (!session.sink && result->httpStatus != 200) {
        result->error = TransferError::HttpStatus;
    } else if (!session.sink) {
        result->error = TransferError::Empty;
    } else if (m_sha->HexDigest() != m_expectedSha256) {
        result->error = TransferError::DigestMismatch;
    } else if (const int err = m_file.Commit(kRunnable)) {
        result->error = TransferError::File;
        result->fileError = err;
    }
}

void LauncherTransfer::Settle(const Session& session, TransferResult* result) {
    if (result->error == TransferError::None) {
        result->detail.clear();
        m_sha.reset();
        m_written = 0;
        return;
    }
    if (result->error == TransferError::File) result->detail = m_file.Target();
    if (result->error == TransferError::NoSpace) result->detail = m_file.Directory();
    if (BrokeOff(result->error)) {
        if (session.sink) m_written = session.offset + session.received;
    } else {
        StartOver();
    }
}

}  // namespace launch
