#pragma once
// Builds small PNG files in memory for tests, in any colour type, bit depth and
// interlacing that libpng writes, so decoders can be checked against known pixels.

#include <png.h>

#include <cstdint>
#include <vector>

namespace testsupport {

struct PngSpec {
    int width = 0;
    int height = 0;
    int colorType = PNG_COLOR_TYPE_RGBA;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<png_color> palette;   // PNG_COLOR_TYPE_PALETTE only
    std::vector<std::uint8_t> trans;  // palette alpha entries (tRNS)
    // Rows exactly as stored in the file: packed samples, big-endian 16-bit values.
    std::vector<std::vector<std::uint8_t>> rows;
};

std::vector<std::uint8_t> EncodePng(const PngSpec& spec);

// An 8-bit RGBA image from straight-alpha pixels, row by row, 4 bytes each.
std::vector<std::uint8_t> EncodeRgbaPng(int width, int height,
                                        const std::vector<std::uint8_t>& rgba);

}  // namespace testsupport
