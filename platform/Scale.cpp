/*
 * Rounds scaled lengths and rectangle edges to whole pixels, and derives whole-number desktop and
 * artwork scales from dots per inch.
 */
#include "platform/Scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {
namespace {

constexpr double kDotsPerInchAtScale1 = 96;
constexpr int kLargestScale = 4;

}  // namespace

int ScaleLength(int length, double scale) {
    // Halves round away from zero: 5 at 0.5 gives 3, -5 gives -3.
    return static_cast<int>(std::lround(length * scale));
}

Rect ScaleRect(const Rect& rect, double scale) {
    return Rect{ScaleLength(rect.left, scale), ScaleLength(rect.top, scale),
                ScaleLength(rect.right, scale), ScaleLength(rect.bottom, scale)};
}

std::optional<int> ScaleForDpi(const char* dpi) {
    char* end = nullptr;
    const double value = std::strtod(dpi, &end);
    while (end != dpi && *end == ' ') ++end;
    // NaN fails both comparisons; the division is bounded before it becomes an int.
    if (end == dpi || *end != '\0' || !(value > 0) ||
        !(value < (kLargestScale + 1) * kDotsPerInchAtScale1))
        return std::nullopt;
    // The cast drops the fraction, so 479 gives 4; max lifts 95 from 0 to 1.
    return std::max(1, static_cast<int>(value / kDotsPerInchAtScale1));
}

int ArtScaleForDpi(unsigned dpi) {
    // Strictly above 1.5: 144 compares 288 with 288 and stays 1, 145 gives 2.
    return 2 * dpi > 3 * kDotsPerInchAtScale1 ? 2 : 1;
}

}  // namespace platform
