// The Windows build's launcher download, timed inside the process: one LauncherTransfer
// (WinHTTP, the body written and hashed off the transfer thread) of URL into TARGET with
// the expected SHA-256. bench_download runs it under Wine against its own local server,
// beside curl -o of the same body, and reads the seconds it prints.
//
// usage: bench_download_win32.exe URL TARGET SHA256    prints "seconds <s>"; exit 0 on success

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "launch/LauncherTransfer.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_download_win32.exe URL TARGET SHA256\n");
        return 2;
    }
    launch::TransferLimits limits;
    limits.maxBytes = std::uint64_t{1} << 40;
    launch::LauncherTransfer transfer(argv[1], argv[2], argv[3], limits);
    const auto start = std::chrono::steady_clock::now();
    const launch::TransferResult result = transfer.Run();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!result.Succeeded()) {
        std::fprintf(stderr, "download failed (%s): %s\n",
                     launch::TransferErrorName(result.error), result.detail.c_str());
        return 1;
    }
    std::printf("seconds %.4f\n", seconds);
    return 0;
}
