#pragma once
// Uncompressed Windows bitmaps (BITMAPINFOHEADER, 24 or 32 bits per pixel, bottom-up or
// top-down) decoded into an opaque image: the stand-in for loading a bitmap resource.

#include <cstdint>
#include <memory>
#include <span>

#include "platform/Image.h"
// Seen before the declarations, so that a Win32 name here means the same in every file.
#include "platform/WinTypes.h"

namespace platform {

// Always an image; data that is not such a bitmap gives one whose size reads 0.
std::unique_ptr<Image> DecodeBmp(std::span<const std::uint8_t> bytes);

// The bitmap resource with that id, or null when there is none or it cannot be decoded.
std::unique_ptr<Image> LoadBitmap(unsigned id);

}  // namespace platform
