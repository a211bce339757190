#pragma once
// Start-up of the image layer: the stand-in for the image library's start-up call. It
// checks that the PNG decoder and the drawing library the program was built against are
// present and usable, and hands out a token. The layer keeps no state and needs no
// shut-down, so every start-up gets the same token.

#include <cstdint>

namespace platform {

enum class ImageLayerStatus {
    Ok,
    DecoderUnavailable,  // libpng cannot be set up (a different version, or no memory)
    DrawingUnavailable,  // cairo cannot make an image surface (on Windows: no AlphaBlend)
};

// Sets *token (nonzero) and returns Ok when both libraries work; on failure *token is 0.
ImageLayerStatus StartImageLayer(std::uintptr_t* token);

// The backend's part: whether its drawing library can draw.
bool ImageDrawingUsable();

}  // namespace platform
