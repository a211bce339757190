#include "platform/win32/WinHttpTransport.h"

#include <windows.h>
// winhttp.h needs windows.h first.
#include <winhttp.h>

#include <string>
#include <vector>

#include "platform/AsciiText.h"
#include "platform/Utf8.h"
#include "platform/win32/UniqueHandle.h"
#include "platform/win32/WideText.h"

namespace platform::win32 {
namespace {

constexpr DWORD kBufferSize = 256 * 1024;

using InternetHandle = UniqueHandle<HINTERNET, WinHttpCloseHandle, NullOf<HINTERNET>>;

// Wine's WinHTTP passes some socket errors through as they are (WSAETIMEDOUT for a
// stalled receive); Windows reports its own codes.
HttpError FromWinHttp(DWORD error) {
    switch (error) {
        case ERROR_WINHTTP_NAME_NOT_RESOLVED:
        case WSAHOST_NOT_FOUND:
            return HttpError::NameNotResolved;
        case ERROR_WINHTTP_CANNOT_CONNECT:
        case WSAECONNREFUSED:
            return HttpError::ConnectFailed;
        case ERROR_WINHTTP_TIMEOUT:
        case WSAETIMEDOUT:
            return HttpError::TimedOut;
        case ERROR_WINHTTP_CONNECTION_ERROR:
        case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
        case WSAECONNRESET:
        case WSAECONNABORTED:
            return HttpError::ConnectionReset;
        case ERROR_WINHTTP_INVALID_URL:
        case ERROR_WINHTTP_UNRECOGNIZED_SCHEME:
            return HttpError::UnsupportedAddress;
        case ERROR_WINHTTP_SECURE_FAILURE:
        case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
        case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
        case ERROR_WINHTTP_SECURE_INVALID_CA:
        case ERROR_WINHTTP_SECURE_CERT_REV_FAILED:
        case ERROR_WINHTTP_SECURE_INVALID_CERT:
        case ERROR_WINHTTP_SECURE_CERT_REVOKED:
        case ERROR_WINHTTP_SECURE_CERT_WRONG_USAGE:
            return HttpError::Certificate;
        default:
            return HttpError::Other;
    }
}

// WinHTTP's own words for its codes live in winhttp.dll, the rest in the system.
std::string ErrorWords(DWORD error) {
    return SystemMessage(error, L"winhttp.dll");
}

HttpResult Failure(HttpError error, long status, std::string detail) {
    return Fail(HttpFailure{error, status, std::move(detail)});
}

HttpResult LastFailure(long status) {
    const DWORD error = GetLastError();
    return Failure(FromWinHttp(error), status, ErrorWords(error));
}

// An address split into what WinHTTP takes.
struct Address {
    bool secure = false;
    std::u16string host;
    INTERNET_PORT port = 0;
    std::u16string pathAndQuery;
};

std::optional<Address> Parse(const std::string& url) {
    if (!StartsWithIgnoringAsciiCase(url, "http://") &&
        !StartsWithIgnoringAsciiCase(url, "https://"))
        return std::nullopt;
    const std::u16string wide = FromUtf8(url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(Wide(wide), static_cast<DWORD>(wide.size()), 0, &parts) ||
        parts.dwHostNameLength == 0)
        return std::nullopt;
    Address address;
    address.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    address.host = FromWide(parts.lpszHostName, parts.dwHostNameLength);
    address.port = parts.nPort;
    address.pathAndQuery = FromWide(parts.lpszUrlPath, parts.dwUrlPathLength) +
                           FromWide(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (address.pathAndQuery.empty()) address.pathAndQuery = u"/";
    return address;
}

// A Location value made absolute against the address it came from.
std::string Resolve(const std::string& base, const std::string& location) {
    if (location.find("://") != std::string::npos) return location;
    const std::size_t schemeEnd = base.find("://");
    if (location.rfind("//", 0) == 0) return base.substr(0, schemeEnd + 1) + location;
    const std::size_t pathStart = base.find('/', schemeEnd + 3);
    const std::string origin = base.substr(0, pathStart);
    if (location.rfind('/', 0) == 0) return origin + location;
    std::string path = pathStart == std::string::npos ? "/" : base.substr(pathStart);
    path = path.substr(0, path.find_first_of("?#"));
    return origin + path.substr(0, path.rfind('/') + 1) + location;
}

std::optional<std::u16string> TextHeader(HINTERNET request, DWORD query) {
    DWORD size = 0;
    WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &size,
                        WINHTTP_NO_HEADER_INDEX);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return std::nullopt;
    std::vector<wchar_t> value(size / sizeof(wchar_t) + 1);
    if (!WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, value.data(), &size,
                             WINHTTP_NO_HEADER_INDEX))
        return std::nullopt;
    return FromWide(value.data(), size / sizeof(wchar_t));
}

long StatusOf(HINTERNET request) {
    DWORD status = 0;
    DWORD size = sizeof status;
    WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                        WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
    return static_cast<long>(status);
}

std::uint64_t LengthOf(HINTERNET request) {
    const std::optional<std::u16string> text = TextHeader(request, WINHTTP_QUERY_CONTENT_LENGTH);
    if (!text || text->empty()) return 0;
    std::uint64_t length = 0;
    for (const char16_t c : *text) {
        if (c < u'0' || c > u'9') return 0;
        length = length * 10 + static_cast<std::uint64_t>(c - u'0');
    }
    return length;
}

bool IsRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

HttpResult WinHttpTransport::Get(const HttpGet& get, HttpReceiver& receiver) {
    // The proxy the system's settings choose for each address (Windows 8.1 and later);
    // an older WinHTTP knows only the fixed configuration.
    InternetHandle session(WinHttpOpen(L"varnosk", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                       WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session)
        session.Reset(WinHttpOpen(L"varnosk", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                  WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) return Failure(HttpError::Unavailable, 0, ErrorWords(GetLastError()));
    const HttpLimits& limits = get.limits;
    const int connectMs = static_cast<int>(limits.connectTimeoutSeconds * 1000);
    // A stalled transfer: nothing for lowSpeedSeconds (the limits ask for at least one
    // byte a second, which is what a receive timeout measures).
    const int receiveMs = static_cast<int>(limits.lowSpeedSeconds * 1000);
    WinHttpSetTimeouts(session.Get(), connectMs, connectMs, receiveMs, receiveMs);

    const bool startedSecure = StartsWithIgnoringAsciiCase(get.url, "https://");
    std::string url = get.url;
    long status = 0;
    for (long redirects = 0;; ++redirects) {
        const std::optional<Address> address = Parse(url);
        if (!address)
            return Failure(HttpError::UnsupportedAddress, status, "unsupported address " + url);
        if (startedSecure && !address->secure)
            return Failure(HttpError::UnsupportedAddress, status, "a redirect from https to http");
        const InternetHandle connection(
            WinHttpConnect(session.Get(), Wide(address->host), address->port, 0));
        if (!connection) return LastFailure(status);
        const InternetHandle request(WinHttpOpenRequest(
            connection.Get(), L"GET", Wide(address->pathAndQuery), nullptr, WINHTTP_NO_REFERER,
            WINHTTP_DEFAULT_ACCEPT_TYPES, address->secure ? WINHTTP_FLAG_SECURE : 0));
        if (!request) return LastFailure(status);
        DWORD policy = WINHTTP_DISABLE_REDIRECTS;
        WinHttpSetOption(request.Get(), WINHTTP_OPTION_DISABLE_FEATURE, &policy, sizeof policy);
        std::u16string headers;
        if (get.from > 0)
            headers = u"Range: bytes=" + FromUtf8(std::to_string(get.from)) + u"-\r\n";
        if (!WinHttpSendRequest(request.Get(),
                                headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : Wide(headers),
                                headers.empty() ? 0 : static_cast<DWORD>(headers.size()),
                                WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
            !WinHttpReceiveResponse(request.Get(), nullptr))
            return LastFailure(status);
        status = StatusOf(request.Get());

        if (IsRedirect(status)) {
            if (const std::optional<std::u16string> location =
                    TextHeader(request.Get(), WINHTTP_QUERY_LOCATION)) {
                if (redirects >= limits.maxRedirects)
                    return Failure(
                        HttpError::TooManyRedirects, status,
                        "more than " + std::to_string(limits.maxRedirects) + " redirects");
                url = Resolve(url, ToUtf8(*location));
                continue;
            }
        }

        HttpHead head;
        head.status = status;
        head.length = LengthOf(request.Get());
        if (const std::optional<std::u16string> range =
                TextHeader(request.Get(), WINHTTP_QUERY_CONTENT_RANGE))
            head.contentRange = ToUtf8(*range);
        if (head.length > limits.maxBytes)
            return Failure(HttpError::TooLarge, status, "the answer announces more than the limit");

        std::vector<char> buffer(kBufferSize);
        std::uint64_t received = 0;
        bool headGiven = false;
        for (;;) {
            DWORD got = 0;
            if (!WinHttpReadData(request.Get(), buffer.data(), kBufferSize, &got)) {
                const DWORD error = GetLastError();
                // A connection that closed before the announced length is a cut body.
                const HttpError kind = error == ERROR_WINHTTP_CONNECTION_ERROR && head.length > 0 &&
                                               received < head.length
                                           ? HttpError::Truncated
                                           : FromWinHttp(error);
                return Failure(kind, status, ErrorWords(error));
            }
            if (got == 0) break;
            if (!headGiven) {  // as the body begins, as on every system
                headGiven = true;
                if (!receiver.OnHead(head)) return Failure(HttpError::Stopped, status, "stopped");
            }
            received += got;
            if (received > limits.maxBytes)
                return Failure(HttpError::TooLarge, status, "the answer is larger than the limit");
            if (!receiver.OnBody(buffer.data(), got) || !receiver.OnProgress(received, head.length))
                return Failure(HttpError::Stopped, status, "stopped");
        }
        if (head.length > 0 && received < head.length)
            return Failure(HttpError::Truncated, status,
                           "the connection closed after " + std::to_string(received) + " of " +
                               std::to_string(head.length) + " bytes");
        return status;
    }
}

}  // namespace platform::win32

namespace platform {

HttpTransport& HttpTransport::System() {
    static win32::WinHttpTransport transport;
    return transport;
}

}  // namespace platform
