// Decoding the main window's skin (PNG 155): through CGdiPlusPngResource::Load (lookup,
// copy into its block, decode) against a bare decode of the same bytes by the same
// decoder, alternating in one run. Targets: Load within 1.1 x the bare decode, and the
// skin decoded within 8 ms.

#include <cstdio>
#include <vector>

#include "platform/PngImage.h"
#include "platform/Resource.h"
#include "support/BenchTiming.h"
#include "ui/GdiPlusPng.h"

using namespace testsupport;

int main() {
    const auto resource = platform::FindProgramResource(platform::kPngResource, 155);
    if (!resource) {
        std::fprintf(stderr, "PNG 155 is missing\n");
        return 1;
    }
    const auto bytes = resource->Bytes();

    // The very first decode also pays for fresh memory pages, as the program's one decode
    // at start does.
    auto t0 = BenchClock::now();
    auto first = platform::DecodePng(bytes);
    const double cold = Milliseconds(t0, BenchClock::now());
    if (first->Width() != 1334 || first->Height() != 725) {
        std::fprintf(stderr, "PNG 155 did not decode to 1334 x 725\n");
        return 1;
    }
    first.reset();

    constexpr int kRounds = 60;
    std::vector<double> bare, load;
    for (int i = 0; i < kRounds; ++i) {
        t0 = BenchClock::now();
        auto image = platform::DecodePng(bytes);
        bare.push_back(Milliseconds(t0, BenchClock::now()));
        image.reset();

        CGdiPlusPngResource png;
        t0 = BenchClock::now();
        const bool ok = png.Load(155);
        load.push_back(Milliseconds(t0, BenchClock::now()));
        if (!ok) return 1;
    }
    const double bareMedian = Median(bare), loadMedian = Median(load);
    std::printf("PNG 155: %zu bytes of PNG, 1334 x 725\n", bytes.size());
    std::printf("first decode in the process: %.2f ms\n", cold);
    std::printf("bare decode:                 median %.2f ms, best %.2f ms\n", bareMedian,
                Best(bare));
    std::printf("CGdiPlusPngResource::Load:   median %.2f ms, best %.2f ms\n", loadMedian,
                Best(load));
    std::printf("Load / bare: %.3f (target <= 1.1); within 8 ms: %s\n", loadMedian / bareMedian,
                loadMedian <= 8.0 ? "yes" : "no");
    return 0;
}
