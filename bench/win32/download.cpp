// The Windows build's launcher download, timed inside the process: one LauncherTransfer
// (WinHTTP, the body written and hashed off the transfer thread) of URL into TARGET with
// the expected SHA-256. bench_download runs it under Wine against its own local server,
// beside curl -o of the same body, and reads the seconds it prints.
//
// The other modes take the transfer apart, to tell Wine's share from ours:
//   --transport URL      our WinHttpTransport, the body dropped (no sink, no file)
//   --winhttp URL SIZE   a bare synchronous WinHTTP loop reading SIZE bytes at a time
//   --wininet URL SIZE   the same with WinINet
//
// usage: bench_download_win32.exe URL TARGET SHA256    prints "seconds <s>"; exit 0 on success
//        bench_download_win32.exe --transport URL | --winhttp URL SIZE | --wininet URL SIZE

#include <windows.h>
// winhttp.h needs windows.h first.
#include <winhttp.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "launch/LauncherTransfer.h"
#include "platform/HttpTransport.h"

// download_wininet.cpp: WinINet's headers clash with WinHTTP's.
std::uint64_t BareWinInet(const char* url, DWORD size);
std::wstring Widen(const char* text) {
    return std::wstring(text, text + std::strlen(text));
}

namespace {

using Clock = std::chrono::steady_clock;

// Drops the body; counts it.
class Discard : public platform::HttpReceiver {
public:
    std::uint64_t bytes = 0;
    bool OnHead(const platform::HttpHead&) override { return true; }
    bool OnBody(const char*, std::size_t size) override {
        bytes += size;
        return true;
    }
    bool OnProgress(std::uint64_t, std::uint64_t) override { return true; }
};

std::uint64_t Transport(const char* url) {
    Discard sink;
    platform::HttpLimits limits;
    limits.maxBytes = std::uint64_t{1} << 40;
    const platform::HttpResult result =
        platform::HttpTransport::System().Get({url, 0, limits}, sink);
    return result ? sink.bytes : 0;
}

std::uint64_t BareWinHttp(const char* url, DWORD size) {
    const std::wstring wide = Widen(url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = parts.dwUrlPathLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(wide.c_str(), 0, 0, &parts)) return 0;
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    const std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
    HINTERNET session = WinHttpOpen(L"bench", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                    WINHTTP_NO_PROXY_BYPASS, 0);
    HINTERNET connection = WinHttpConnect(session, host.c_str(), parts.nPort, 0);
    HINTERNET request = WinHttpOpenRequest(connection, L"GET", path.c_str(), nullptr,
                                           WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, 0);
    std::uint64_t total = 0;
    if (WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0,
                           0) &&
        WinHttpReceiveResponse(request, nullptr)) {
        std::vector<char> buffer(size);
        DWORD got = 0;
        while (WinHttpReadData(request, buffer.data(), size, &got) && got > 0) total += got;
    }
    WinHttpCloseHandle(request);
    WinHttpCloseHandle(connection);
    WinHttpCloseHandle(session);
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = Clock::now();
    if (argc >= 3 && argv[1][0] == '-') {
        const std::string mode = argv[1];
        const DWORD size = argc >= 4 ? static_cast<DWORD>(std::atol(argv[3])) : 256 * 1024;
        const std::uint64_t bytes = mode == "--transport" ? Transport(argv[2])
                                    : mode == "--winhttp" ? BareWinHttp(argv[2], size)
                                    : mode == "--wininet" ? BareWinInet(argv[2], size)
                                                          : 0;
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (bytes == 0) {
            std::fprintf(stderr, "%s failed\n", mode.c_str());
            return 1;
        }
        std::printf("seconds %.4f bytes %llu\n", seconds, static_cast<unsigned long long>(bytes));
        return 0;
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_download_win32.exe URL TARGET SHA256\n");
        return 2;
    }
    launch::TransferLimits limits;
    limits.maxBytes = std::uint64_t{1} << 40;
    launch::LauncherTransfer transfer(argv[1], argv[2], argv[3], limits);
    const launch::TransferResult result = transfer.Run();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!result.Succeeded()) {
        std::fprintf(stderr, "download failed (%s): %s\n", launch::TransferErrorName(result.error),
                     result.detail.c_str());
        return 1;
    }
    std::printf("seconds %.4f\n", seconds);
    return 0;
}
