// Launcher download against curl: time for a 256 MiB body from the loopback server next to
// `curl -o` of the same address in the same run, and the downloader's peak memory for a
// 64 MiB and a 512 MiB body (each measured in a child process of its own).
//
//   bench_download [--runs N] [--wine bench_download_win32.exe]
//
// With --wine (in a booted Wine prefix, scripts/with-wine) the Windows build's transfer runs
// too, into /dev/shm against curl -o there, as a reference row.
//
// The times are taken twice: on disk, in the temporary directory (or the current one when
// that lies in memory), where our download ends with a flush before the rename, which
// plain curl -o does not do, so the target there is against curl -o + sync; and in
// /dev/shm, where the flush is free and only the transfer itself is compared, against
// plain curl -o. The body is written and hashed off the transfer thread (launch/BodySink).
// Targets: in memory at least curl -o's speed; on disk at least 0.9 of curl -o + sync's;
// memory flat (the two peaks within 5 MiB of each other).

#include <glib.h>
#include <linux/magic.h>
#include <sys/resource.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "launch/LauncherTransfer.h"
#include "support/HttpServer.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kMiB = 1024 * 1024;

// The body: one random MiB, repeated.
const std::string& Block() {
    static const std::string block = [] {
        std::mt19937_64 gen(7);
        std::string s(kMiB, '\0');
        for (size_t i = 0; i < s.size(); i += 8) {
            const std::uint64_t v = gen();
            std::memcpy(&s[i], &v, 8);
        }
        return s;
    }();
    return block;
}

void Fill(std::uint64_t offset, char* out, std::size_t n) {
    const std::string& block = Block();
    while (n > 0) {
        const std::size_t at = offset % block.size();
        const std::size_t take = std::min(n, block.size() - at);
        std::memcpy(out, block.data() + at, take);
        out += take;
        offset += take;
        n -= take;
    }
}

std::string Digest(std::uint64_t size) {
    GChecksum* sum = g_checksum_new(G_CHECKSUM_SHA256);
    for (std::uint64_t done = 0; done < size; done += Block().size())
        g_checksum_update(
            sum, reinterpret_cast<const guchar*>(Block().data()),
            static_cast<gssize>(std::min<std::uint64_t>(Block().size(), size - done)));
    std::string hex = g_checksum_get_string(sum);
    g_checksum_free(sum);
    return hex;
}

launch::TransferLimits BenchLimits() {
    launch::TransferLimits limits;
    limits.maxBytes = std::uint64_t{1} << 40;
    return limits;
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double TimeOurs(const std::string& url, const fs::path& target, const std::string& digest) {
    fs::remove(target);
    launch::LauncherTransfer transfer(url, target.string(), digest, BenchLimits());
    const auto start = Clock::now();
    const launch::TransferResult r = transfer.Run();
    const double s = Seconds(Clock::now() - start);
    if (!r.Succeeded()) {
        std::fprintf(stderr, "download failed (%d): %s\n", static_cast<int>(r.error),
                     r.detail.c_str());
        std::exit(1);
    }
    fs::remove(target);
    return s;
}

// curl -o, and with flush (sync FILE: fsync) for the same work as ours.
double TimeCurl(const std::string& url, const fs::path& target, bool flush) {
    fs::remove(target);
    std::string command = "curl -s -f -o '" + target.string() + "' '" + url + "'";
    if (flush) command += " && sync '" + target.string() + "'";
    const auto start = Clock::now();
    const int status = std::system(command.c_str());
    const double s = Seconds(Clock::now() - start);
    if (status != 0) {
        std::fprintf(stderr, "curl failed: %d\n", status);
        std::exit(1);
    }
    fs::remove(target);
    return s;
}

// A run of bench_download_win32.exe under Wine with ARGS, timed inside its process: Wine's
// start is not the download's. Exits on a failure.
double TimeWine(const std::string& exe, const std::string& args) {
    const std::string command = "wine '" + exe + "' " + args + " 2>&1";
    FILE* out = popen(command.c_str(), "r");
    double seconds = -1;
    char line[256];
    while (out != nullptr && std::fgets(line, sizeof line, out) != nullptr)
        if (std::sscanf(line, "seconds %lf", &seconds) != 1) std::fputs(line, stderr);
    if (out == nullptr || pclose(out) != 0 || seconds < 0) {
        std::fprintf(stderr, "the download under Wine failed\n");
        std::exit(1);
    }
    return seconds;
}

// The Windows build's whole transfer (LauncherTransfer over WinHTTP, written and hashed)
// into target.
double TimeWineTransfer(const std::string& exe, const std::string& url, const fs::path& target,
                        const std::string& digest) {
    fs::remove(target);
    std::string windowsTarget = "Z:" + target.string();
    std::replace(windowsTarget.begin(), windowsTarget.end(), '/', '\\');
    const double seconds = TimeWine(exe, "'" + url + "' '" + windowsTarget + "' " + digest);
    fs::remove(target);
    return seconds;
}

// Child mode: one download, then exit; the parent reads the peak from wait4.
int ChildDownload(const char* url, const char* target, const char* digest) {
    launch::LauncherTransfer transfer(url, target, digest, BenchLimits());
    return transfer.Run().Succeeded() ? 0 : 1;
}

long PeakKiB(const std::string& url, const fs::path& target, const std::string& digest) {
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        execl(self.c_str(), self.c_str(), "--child", url.c_str(), target.c_str(), digest.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    fs::remove(target);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "child download failed\n");
        std::exit(1);
    }
    return usage.ru_maxrss;
}

// Whether the directory lies in memory (tmpfs), where a flush costs nothing.
bool IsTmpfs(const std::string& dir) {
    struct statfs fs {};
    return statfs(dir.c_str(), &fs) == 0 && fs.f_type == TMPFS_MAGIC;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0)
        return ChildDownload(argv[2], argv[3], argv[4]);
    int runs = 5;
    std::string wineExe;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--wine") == 0) wineExe = fs::absolute(argv[i + 1]).string();
    }

    testsupport::HttpServer server;
    const std::uint64_t size = 256 * kMiB;
    server.ServeGenerated("/256", size, Fill);
    const std::string digest = Digest(size);

    // One directory on disk (the build's, where the temporary one lies in memory) and one
    // in memory.
    const std::string temporary = fs::temp_directory_path().string();
    std::vector<std::string> dirs{IsTmpfs(temporary) ? fs::current_path().string() : temporary};
    if (fs::is_directory("/dev/shm")) dirs.push_back("/dev/shm");
    for (const std::string& base : dirs) {
        std::string name = base + "/varnosk-bench-XXXXXX";
        if (mkdtemp(name.data()) == nullptr) continue;
        const fs::path target = fs::path(name) / "sorvan_vkr_launch.exe";
        std::vector<double> ours, curl, curlFlushed;
        for (int i = 0; i < runs; ++i) {
            curl.push_back(TimeCurl(server.Url("/256"), target, false));
            ours.push_back(TimeOurs(server.Url("/256"), target, digest));
            curlFlushed.push_back(TimeCurl(server.Url("/256"), target, true));
        }
        const double o = Median(ours), c = Median(curl), cf = Median(curlFlushed);
        const bool inMemory = IsTmpfs(base);
        std::printf("256 MiB into %s, median of %d runs (ours verifies and flushes to disk):\n",
                    base.c_str(), runs);
        std::printf("  ours            %.3f s (%4.0f MiB/s)\n", o, 256 / o);
        std::printf("  curl -o         %.3f s (%4.0f MiB/s)\n", c, 256 / c);
        std::printf("  curl -o + sync  %.3f s (%4.0f MiB/s)\n", cf, 256 / cf);
        const double ratio = inMemory ? c / o : cf / o;
        const double wanted = inMemory ? 1.0 : 0.9;
        std::printf("  speed ratio ours/curl -o: %.2f; ours/curl -o + sync: %.2f\n", c / o, cf / o);
        std::printf("  target (%s): ours/%s >= %.2f: %.2f, %s\n", inMemory ? "tmpfs" : "disk",
                    inMemory ? "curl -o" : "curl -o + sync", wanted, ratio,
                    ratio >= wanted ? "met" : "not met");
        fs::remove_all(name);
    }

    if (!wineExe.empty() && fs::is_directory("/dev/shm")) {
        std::string name = "/dev/shm/varnosk-bench-XXXXXX";
        if (mkdtemp(name.data()) != nullptr) {
            const fs::path target = fs::path(name) / "sorvan_vkr_launch.exe";
            // Beside the whole transfer, the same body read by bare loops of the system's
            // two HTTP clients (dropped, 256 KiB reads): what of the time is the client's.
            std::vector<double> wine, winhttp, wininet, curl;
            const std::string url = server.Url("/256");
            for (int i = 0; i < runs; ++i) {
                curl.push_back(TimeCurl(url, target, false));
                wine.push_back(TimeWineTransfer(wineExe, url, target, digest));
                winhttp.push_back(TimeWine(wineExe, "--winhttp '" + url + "' 262144"));
                wininet.push_back(TimeWine(wineExe, "--wininet '" + url + "' 262144"));
            }
            const double w = Median(wine), c = Median(curl);
            std::printf(
                "256 MiB into /dev/shm by the Windows build under Wine (WinHTTP, timed inside "
                "its process), median of %d runs (reference row):\n",
                runs);
            std::printf("  ours under Wine      %.3f s (%4.0f MiB/s)\n", w, 256 / w);
            std::printf("  bare WinHTTP loop    %.3f s (%4.0f MiB/s, body dropped)\n",
                        Median(winhttp), 256 / Median(winhttp));
            std::printf("  bare WinINet loop    %.3f s (%4.0f MiB/s, body dropped)\n",
                        Median(wininet), 256 / Median(wininet));
            std::printf("  curl -o              %.3f s (%4.0f MiB/s)\n", c, 256 / c);
            std::printf("  speed ratio ours under Wine/curl -o: %.2f, ours/bare WinHTTP: %.2f\n",
                        c / w, Median(winhttp) / w);
            fs::remove_all(name);
        }
    }

    testsupport::TempDir dir;
    const fs::path target = dir / "sorvan_vkr_launch.exe";
    long peaks[2];
    const std::uint64_t sizes[2] = {64 * kMiB, 512 * kMiB};
    for (int i = 0; i < 2; ++i) {
        const std::string path = "/m" + std::to_string(i);
        server.ServeGenerated(path, sizes[i], Fill);
        peaks[i] = PeakKiB(server.Url(path), target, Digest(sizes[i]));
        std::printf("peak memory for %3llu MiB: %.1f MiB\n",
                    static_cast<unsigned long long>(sizes[i] / kMiB), peaks[i] / 1024.0);
    }
    const double grown = (peaks[1] - peaks[0]) / 1024.0;
    std::printf("peak difference: %.2f MiB (target within 5 MiB): %s\n", grown,
                grown <= 5.0 ? "met" : "not met");
    return 0;
}
