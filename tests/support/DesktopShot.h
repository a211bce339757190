#pragma once
// What a Wayland desktop shows (scripts/with-wayland's VARNOSK_SCREEN_SHOT): under Xwayland
// the X server holds each window's picture but not the screen the compositor makes of them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/XSession.h"

namespace testsupport {

struct DesktopShot {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row by row

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool Contains(const ScreenRect& r) const {
        return r.x >= 0 && r.y >= 0 && r.x + r.width <= width && r.y + r.height <= height;
    }
};

// The compositor's name on a Wayland desktop (VARNOSK_WAYLAND); empty elsewhere.
std::string WaylandCompositor();
// The screen as the compositor shows it now; nothing when it could not be taken. With
// VARNOSK_TEST_SHOTS set, the picture is also kept there as name.png.
std::optional<DesktopShot> TakeDesktopShot(const std::string& name = {});

}  // namespace testsupport
