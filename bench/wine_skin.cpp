// The Windows build's skin on screen under Wine against the least a Win32 program does to
// show it (bench_skin_layered.exe: one layered window from the same PNG), measured in the
// same rounds, the two taking turns: spawn of `wine PROGRAM` to the skin's pixels read back
// from the X screen (through the compositor). Both pay Wine's own start; the ratio is what
// the launcher adds to it.
//
// Run inside an X session with a window manager and a compositor, with WINEPREFIX naming a
// booted prefix whose server runs (scripts/bench does both):
//     bench_wine_skin RUNS VARNOSK.EXE BENCH_SKIN_LAYERED.EXE
// Prints markdown for bench/RESULTS.md.

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "SkinOnScreen.h"
#include "support/BenchTiming.h"
#include "support/HttpServer.h"
#include "support/PortalPaths.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"
#include "support/XSession.h"

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

long long NowUs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// A Unix path as Wine's drive Z: names it.
std::string WinePath(const fs::path& path) {
    std::string text = "Z:" + fs::absolute(path).string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

// wine as the PATH finds it.
fs::path Wine() {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin";
    for (std::size_t at = 0; at <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', at), dirs.size());
        const fs::path candidate = fs::path(dirs.substr(at, end - at)) / "wine";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        at = end + 1;
    }
    return "/usr/bin/wine";
}

// Spawn to the skin read back, in ms; nothing when it did not show within 20 s.
std::optional<double> RunUnderWine(XSession& x, const std::vector<std::string>& args,
                                   const std::string& portal) {
    ProgramRun run(Wine(), ProgramRun::InPlace{});
    run.SetEnv("VARNOSK_PORTAL_HOST", portal);
    const std::vector<bench::SkinProbe> probes = bench::SkinProbes(x);
    const long long t0 = NowUs();
    run.Start(args);
    std::optional<double> shown;
    bench::PollUntil(
        [&] {
            if (bench::SkinShown(x, probes)) shown = static_cast<double>(NowUs() - t0) / 1000.0;
            return shown.has_value();
        },
        std::chrono::seconds(20));
    kill(run.Pid(), SIGTERM);
    run.WaitForExit(std::chrono::seconds(10));
    // The next run's probes must see the screen without this window.
    bench::PollUntil([&] { return !bench::SkinShown(x, probes); }, std::chrono::seconds(5));
    return shown;
}

std::string Figure(const std::vector<double>& v) {
    if (v.empty()) return "not measured";
    char text[96];
    std::snprintf(text, sizeof text, "%.0f ms (%.0f–%.0f)", Median(v),
                  *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr,
                     "usage (in an X session, WINEPREFIX booted): bench_wine_skin RUNS "
                     "VARNOSK.EXE BENCH_SKIN_LAYERED.EXE\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    XSession x;
    HttpServer portal;
    portal.Serve(kPortalPage, "<!DOCTYPE html><html><body>portal</body></html>",
                 "text/html; charset=utf-8");
    // varnosk.exe from a directory of its own, as a player's copy lies.
    const TempDir dir;
    const fs::path varnosk = dir / "varnosk.exe";
    fs::copy_file(argv[2], varnosk);
    const std::vector<std::string> ours{varnosk.string()};
    const std::vector<std::string> bare{fs::absolute(argv[3]).string(), WinePath(VARNOSK_SKIN_PNG)};
    // One round first to warm the caches; it is not counted.
    RunUnderWine(x, ours, portal.HostPort());
    RunUnderWine(x, bare, portal.HostPort());
    std::vector<double> oursMs, bareMs, ratios;
    for (int i = 0; i < runs; ++i) {
        const std::optional<double> a = RunUnderWine(x, ours, portal.HostPort());
        const std::optional<double> b = RunUnderWine(x, bare, portal.HostPort());
        if (a) oursMs.push_back(*a);
        if (b) bareMs.push_back(*b);
        if (a && b) ratios.push_back(*a / *b);
    }
    std::printf(
        "### Skin on screen under Wine: varnosk.exe against a bare Win32 layered window\n\n"
        "`wine varnosk.exe` (the Windows build, its portal on a local server) and `wine "
        "bench_skin_layered.exe` (one layered window showing the same PNG, decoded by WIC), "
        "taking turns, %d rounds: spawn to the skin's pixels read back from the X screen. "
        "Both include Wine's own start.\n\n"
        "| figure | varnosk.exe | bare layered window | ratio, pair by pair (min–max) |\n"
        "|---|---|---|---|\n",
        runs);
    char ratio[64] = "–";
    if (!ratios.empty())
        std::snprintf(ratio, sizeof ratio, "%.2f (%.2f–%.2f)", Median(ratios),
                      *std::min_element(ratios.begin(), ratios.end()),
                      *std::max_element(ratios.begin(), ratios.end()));
    std::printf("| skin on screen, read back | %s | %s | %s |\n", Figure(oursMs).c_str(),
                Figure(bareMs).c_str(), ratio);
    return 0;
}
