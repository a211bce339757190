#include "platform/Scale.h"

#include <cmath>

namespace platform {

int ScaleLength(int length, double scale) {
    return static_cast<int>(std::lround(length * scale));
}

Rect ScaleRect(const Rect& rect, double scale) {
    return Rect{ScaleLength(rect.left, scale), ScaleLength(rect.top, scale),
                ScaleLength(rect.right, scale), ScaleLength(rect.bottom, scale)};
}

}  // namespace platform
