// Decoding the main window's skin (PNG 155): through CGdiPlusPngResource::Load (lookup,
// copy into its block, decode) against a bare decode of the same bytes by the same
// decoder, alternating in one run. Targets: Load within 1.1 x the bare decode, and the
// skin decoded within 8 ms.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/PngImage.h"
#include "platform/Resource.h"
#include "ui/GdiPlusPng.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    const auto resource = platform::FindResource(platform::RT_PNG, 155);
    if (!resource) {
        std::fprintf(stderr, "PNG 155 is missing\n");
        return 1;
    }
    const auto bytes = resource->Bytes();

    // The very first decode also pays for fresh memory pages, as the program's one decode
    // at start does.
    auto t0 = Clock::now();
    auto first = platform::DecodePng(bytes);
    const double cold = Ms(t0, Clock::now());
    if (first->Width() != 1334 || first->Height() != 725) {
        std::fprintf(stderr, "PNG 155 did not decode to 1334 x 725\n");
        return 1;
    }
    first.reset();

    constexpr int kRounds = 60;
    std::vector<double> bare, load;
    for (int i = 0; i < kRounds; ++i) {
        t0 = Clock::now();
        auto image = platform::DecodePng(bytes);
        bare.push_back(Ms(t0, Clock::now()));
        image.reset();

        CGdiPlusPngResource png;
        t0 = Clock::now();
        const bool ok = png.Load(155);
        load.push_back(Ms(t0, Clock::now()));
        if (!ok) return 1;
    }
    const double bareMedian = Median(bare), loadMedian = Median(load);
    std::printf("PNG 155: %zu bytes of PNG, 1334 x 725\n", bytes.size());
    std::printf("first decode in the process: %.2f ms\n", cold);
    std::printf("bare decode:                 median %.2f ms, best %.2f ms\n", bareMedian,
                *std::min_element(bare.begin(), bare.end()));
    std::printf("CGdiPlusPngResource::Load:   median %.2f ms, best %.2f ms\n", loadMedian,
                *std::min_element(load.begin(), load.end()));
    std::printf("Load / bare: %.3f (target <= 1.1); within 8 ms: %s\n", loadMedian / bareMedian,
                loadMedian <= 8.0 ? "yes" : "no");
    return 0;
}
