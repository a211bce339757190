#include "platform/ImageLayer.h"

#include <windows.h>

#include "platform/win32/DibSection.h"

namespace platform {

// What the buttons draw with: a 32-bit section composited with its alpha.
bool ImageDrawingUsable() {
    win32::DibSection source(1, 1), target(1, 1);
    if (!source || !target) return false;
    *source.Pixels() = 0x80800000u;
    const win32::MemoryDc from(source.Get()), to(target.Get());
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    return from && to && AlphaBlend(to.Get(), 0, 0, 1, 1, from.Get(), 0, 0, 1, 1, blend) != FALSE;
}

}  // namespace platform
