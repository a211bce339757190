/*
 * Captures the screen area of one frame once, then compares it with the stacked frames from the
 * top; the first equal one wins.
 */
#include "support/ScreenFrame.h"

namespace testsupport {

int ShownFrame(XSession& x, int left, int top, const platform::Image& strip, int frames) {
    if (!strip.HasPixels() || frames <= 0) return -1;
    // A strip 100 high with 4 frames gives h = 25, and frame 2 starts at row 50.
    const int w = strip.Width(), h = strip.Height() / frames;
    const std::vector<std::uint32_t> shown = x.Capture(ScreenRect{left, top, w, h});
    if (shown.size() != static_cast<std::size_t>(w * h)) return -1;
    for (int frame = 0; frame < frames; ++frame) {
        bool same = true;
        for (int y = 0; y < h && same; ++y) {
            const std::uint32_t* row = strip.Row(frame * h + y);
            for (int px = 0; px < w && same; ++px) same = (row[px] & 0xFFFFFF) == shown[y * w + px];
        }
        if (same) return frame;
    }
    return -1;
}

}  // namespace testsupport
