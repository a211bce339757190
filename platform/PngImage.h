#pragma once
// PNG decoding from memory (libpng) into a premultiplied ARGB32 image. Every PNG colour
// type and bit depth is accepted; gamma and colour chunks are ignored, as the pictures
// are drawn for the screen as they are.

#include <cstdint>
#include <memory>
#include <span>

#include "platform/Image.h"

namespace platform {

// Always an image: data that is not a complete PNG gives one whose GetLastStatus() says
// so and whose size reads 0. A chunk announcing more bytes than follow makes the data
// invalid; a picture of more than 4096 x 4096 pixels is refused as out of memory.
std::unique_ptr<Image> DecodePng(std::span<const std::uint8_t> bytes);

}  // namespace platform
