// The bare WinINet loop of bench_download_win32 (its headers clash with WinHTTP's).

#include <windows.h>
// wininet.h needs windows.h first.
#include <wininet.h>

#include <cstdint>
#include <string>
#include <vector>

std::wstring Widen(const char* text);

// Zero stands for failure: main prints the mode as failed and exits 1 on it, so an address that
// cannot be opened needs no error path here.
std::uint64_t BareWinInet(const char* url, DWORD size) {
    HINTERNET session = InternetOpenW(L"bench", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    // Both flags keep WinINet's cache out of the timing: the body comes from the server.
    HINTERNET request = InternetOpenUrlW(session, Widen(url).c_str(), nullptr, 0,
                                         INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_RELOAD, 0);
    std::uint64_t total = 0;
    if (request != nullptr) {
        std::vector<char> buffer(size);
        DWORD got = 0;
        while (InternetReadFile(request, buffer.data(), size, &got) && got > 0) total += got;
        InternetCloseHandle(request);
    }
    InternetCloseHandle(session);
    return total;
}
