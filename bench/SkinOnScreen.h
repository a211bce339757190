#pragma once
// Whether the skin is on the X screen, centred as the launcher's main window is: a few of
// its opaque pixels, read back from the screen (through the compositor), show the skin's
// colours; and a check of it every millisecond. For the bench programs that time a skin
// from the spawn to the screen.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "platform/PngImage.h"
#include "platform/Resource.h"
#include "platform/gtk/CairoImage.h"
#include "support/Pixels.h"
#include "support/XSession.h"

namespace bench {

// Checks pred every millisecond until it holds or the time is up: the skin's read-back is
// only as exact as this period (WaitUntil's 10 ms pause between checks made it a step of
// about 12 ms).
inline bool PollUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Points of the skin, in screen coordinates of the centred main window, whose colour on
// the screen says that the skin is there: opaque in the image, outside the browser and
// button areas, and unlike what the screen shows before the program starts.
struct SkinProbe {
    int x = 0, y = 0;
    std::uint32_t rgb = 0;
};

inline std::vector<SkinProbe> SkinProbes(testsupport::XSession& x) {
    const auto resource = platform::FindProgramResource(platform::kPngResource, 155);
    if (!resource) return {};
    const auto image = platform::DecodePng(resource->Bytes());
    const platform::SurfacePtr skinPixels = platform::gtk::SurfaceOf(*image);
    cairo_surface_t* skin = skinPixels.get();
    const int w = image->Width(), h = image->Height();
    Display* d = x.display();
    const int left = (DisplayWidth(d, DefaultScreen(d)) - w) / 2;
    const int top = (DisplayHeight(d, DefaultScreen(d)) - h) / 2;
    const auto differs = [](std::uint32_t a, std::uint32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                         static_cast<int>((b >> shift) & 0xFF)) > 48)
                return true;
        return false;
    };
    std::vector<SkinProbe> probes;
    for (int py = 20; py < h - 20 && probes.size() < 4; py += 61) {
        for (int px = 20; px < w - 20 && probes.size() < 4; px += 97) {
            const bool inBrowser = px >= 540 && px < 1211 && py >= 157 && py < 643;
            const bool inButtons = px >= 1150 && py < 240;
            const std::uint32_t argb = testsupport::PixelAt(skin, px, py);
            if (inBrowser || inButtons || testsupport::AlphaOf(argb) != 255) continue;
            const std::uint32_t rgb = argb & 0xFFFFFF;
            if (!differs(rgb, x.PixelAt(left + px, top + py))) continue;
            probes.push_back({left + px, top + py, rgb});
        }
    }
    return probes;
}

inline bool SkinShown(testsupport::XSession& x, const std::vector<SkinProbe>& probes) {
    for (const SkinProbe& p : probes) {
        const std::uint32_t on = x.PixelAt(p.x, p.y);
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((on >> shift) & 0xFF) -
                         static_cast<int>((p.rgb >> shift) & 0xFF)) > 6)
                return false;
    }
    return !probes.empty();
}

}  // namespace bench
