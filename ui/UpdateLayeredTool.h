#pragma once
// The process-wide holder of the two layered-window entry points, bound once from what
// the display can do. A null entry point means the display cannot do it: callers test
// the one they need and skip their call.

#include <cstdint>

#include "platform/Window.h"

class UpdateLayeredTool {
public:
    using UpdateLayeredWindowFn = bool (*)(platform::Window* window, const platform::Image* surface,
                                           platform::Point dst, platform::Size size);
    using SetLayeredWindowAttributesFn = bool (*)(platform::Window* window, platform::COLORREF key,
                                                  std::uint8_t alpha, std::uint32_t flags);

    // The one instance, created on the first call and kept until the process ends; never
    // null.
    static UpdateLayeredTool* Instance();

    virtual ~UpdateLayeredTool() = default;
    UpdateLayeredTool(const UpdateLayeredTool&) = delete;
    UpdateLayeredTool& operator=(const UpdateLayeredTool&) = delete;

    // Per-pixel alpha: bound when the display has an RGBA visual.
    UpdateLayeredWindowFn m_pfnUpdateLayeredWindow = nullptr;
    // Colour key: bound when the display can shape windows.
    SetLayeredWindowAttributesFn m_pfnSetLayeredWindowAttributes = nullptr;

private:
    UpdateLayeredTool();
};
