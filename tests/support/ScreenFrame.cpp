/*
 * Captures the strip's place on the screen once and compares it with each frame in turn, stopping
 * at the first differing pixel; the lowest matching index wins.
 */
#include "support/ScreenFrame.h"

namespace testsupport {

int ShownFrame(XSession& x, int left, int top, const platform::Image& strip, int frames) {
    cairo_surface_t* s = strip.Surface();
    if (s == nullptr || frames <= 0) return -1;
    // A strip 80 high with 4 frames has h = 20, so frame 2 starts at row 40.
    const int w = strip.Width(), h = strip.Height() / frames;
    const std::vector<std::uint32_t> shown = x.Capture(ScreenRect{left, top, w, h});
    if (shown.size() != static_cast<std::size_t>(w * h)) return -1;
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int frame = 0; frame < frames; ++frame) {
        bool same = true;
        for (int y = 0; y < h && same; ++y) {
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(data + (frame * h + y) * stride);
            // Capture returns colours without alpha, so alpha is masked off here too.
            for (int px = 0; px < w && same; ++px) same = (row[px] & 0xFFFFFF) == shown[y * w + px];
        }
        if (same) return frame;
    }
    return -1;
}

}  // namespace testsupport
