#include "launch/LauncherTransfer.h"

#include <curl/curl.h>
#include <glib.h>

#include <memory>
#include <mutex>
#include <optional>

#include "launch/BodySink.h"
#include "platform/AtomicFile.h"

namespace launch {
namespace {

constexpr long kBufferSize = 256 * 1024;
constexpr mode_t kRunnable = 0755;

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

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
        case CURLE_FILESIZE_EXCEEDED:
            return TransferError::TooLarge;
        case CURLE_ABORTED_BY_CALLBACK:
            return TransferError::Cancelled;
        default:
            return TransferError::Network;
    }
}

// The state of one Run, shared with curl's callbacks.
struct Session {
    CURL* curl = nullptr;
    platform::AtomicFile file;
    std::optional<BodySink> sink;  // from the first byte of a 200 body on
    const TransferLimits& limits;
    const std::atomic<bool>& cancelled;
    TransferObserver* observer = nullptr;
    std::uint64_t received = 0;
    TransferResult failure;  // set by a callback that stopped the transfer

    Session(std::string target, const TransferLimits& l, const std::atomic<bool>& c,
            TransferObserver* o)
        : file(std::move(target)), limits(l), cancelled(c), observer(o) {}

    size_t Stop(TransferError error, int fileError = 0) {
        failure.error = error;
        failure.fileError = fileError;
        return CURL_WRITEFUNC_ERROR;
    }

    size_t OnBody(const char* data, size_t size) {
        if (cancelled.load()) return Stop(TransferError::Cancelled);
        if (!file.IsOpen()) {
            // Only a 200 answer's body is stored.
            long status = 0;
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
            if (status != 200) {
                failure.httpStatus = status;
                return Stop(TransferError::HttpStatus);
            }
            if (const int err = file.Open()) return Stop(TransferError::File, err);
            sink.emplace(file);
        }
        if (received + size > limits.maxBytes) return Stop(TransferError::TooLarge);
        // The sink's own error comes out of Finish.
        if (!sink->Push(data, size)) return Stop(TransferError::File);
        received += size;
        return size;
    }

    int OnProgress(curl_off_t total, curl_off_t now) {
        if (observer != nullptr)
            observer->OnProgress(static_cast<std::uint64_t>(now),
                                 static_cast<std::uint64_t>(total));
        return cancelled.load() ? 1 : 0;
    }
};

size_t WriteCallback(char* data, size_t size, size_t count, void* session) {
    return static_cast<Session*>(session)->OnBody(data, size * count);
}

int ProgressCallback(void* session, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
    return static_cast<Session*>(session)->OnProgress(dlTotal, dlNow);
}

void Configure(CURL* curl, const std::string& url, const TransferLimits& limits, Session* session,
               char* errorBuffer) {
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "varnosk");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytes);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kBufferSize);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteCallback);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, session);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, ProgressCallback);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, session);
}

}  // namespace

LauncherTransfer::LauncherTransfer(std::string url, std::string targetPath,
                                   std::string expectedSha256, TransferLimits limits)
    : m_url(std::move(url)),
      m_target(std::move(targetPath)),
      m_expectedSha256(std::move(expectedSha256)),
      m_limits(limits) {
    for (char& c : m_expectedSha256) c = g_ascii_tolower(c);
}

TransferResult LauncherTransfer::Run(TransferObserver* observer) {
    InitCurlOnce();
    TransferResult result;
    CurlHandle curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        result.error = TransferError::Network;
        result.detail = "cannot set up the HTTP client";
        return result;
    }
    Session session(m_target, m_limits, m_cancelled, observer);
    session.curl = curl.get();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Configure(curl.get(), m_url, m_limits, &session, errorBuffer);

    const CURLcode code = curl_easy_perform(curl.get());
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &result.httpStatus);
    result.bytes = session.received;
    const int writeError = session.sink ? session.sink->Finish() : 0;
    const std::string digest = session.sink ? session.sink->HexDigest() : std::string();

    if (writeError != 0) {
        result.error = TransferError::File;
        result.fileError = writeError;
    } else if (session.failure.error != TransferError::None) {
        result.error = session.failure.error;
        result.fileError = session.failure.fileError;
    } else if (code != CURLE_OK) {
        result.error = FromCurl(code);
        // Only the HTTP layer's own failures have its description to show.
        result.detail = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code);
    } else if (result.httpStatus != 200) {
        result.error = TransferError::HttpStatus;
    } else if (session.received == 0) {
        result.error = TransferError::Empty;
    } else if (digest != m_expectedSha256) {
        result.error = TransferError::DigestMismatch;
    } else if (const int err = session.file.Commit(kRunnable)) {
        result.error = TransferError::File;
        result.fileError = err;
    }
    if (result.error == TransferError::File) result.detail = session.file.Target();
    return result;
}

}  // namespace launch
