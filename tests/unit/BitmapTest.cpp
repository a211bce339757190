/*
 * Builds small BMP files in memory and checks how they decode. TwoByTwo writes a valid file field
 * by field through Put, and the rejection test copies that file and spoils one property at a time,
 * so each failure has a single cause. Decoded pixels are compared as 32-bit values with alpha in
 * the top byte, then red, green and blue.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Bitmap.h"
#include "support/Pixels.h"

namespace {

using platform::DecodeBmp;
using testsupport::PixelAt;

// Stores the low bytes of v little-endian, as BMP headers need: 54 in four bytes becomes 36 00 00
// 00. It overwrites and never grows b, so at + bytes must lie within it.
void Put(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

// A BITMAPFILEHEADER + BITMAPINFOHEADER bitmap of 2 x 2 pixels: blue, green on the top
// row and red, white on the bottom one, stored with each row padded to 4 bytes.
std::vector<std::uint8_t> TwoByTwo(int bits, bool topDown) {
    // Rounds a row up to a multiple of 4: at 24 bits 6 bytes become 8, and at 32 bits the row is 8
    // already. Either way the file has 54 + 16 = 70 bytes.
    const int bpp = bits / 8, stride = (2 * bpp + 3) / 4 * 4;
    std::vector<std::uint8_t> b(54 + 2 * stride, 0xEE);  // 0xEE: padding must be skipped
    b[0] = 'B';
    b[1] = 'M';
    Put(b, 2, static_cast<std::uint32_t>(b.size()), 4);
    Put(b, 10, 54, 4);
    Put(b, 14, 40, 4);
    Put(b, 18, 2, 4);
    // A negative height marks rows stored from the top down; a positive one means the bottom row
    // comes first.
    Put(b, 22, topDown ? static_cast<std::uint32_t>(-2) : 2u, 4);
    Put(b, 26, 1, 2);
    Put(b, 28, static_cast<std::uint32_t>(bits), 2);
    Put(b, 30, 0, 4);
    // The remaining header fields must be cleared, since the buffer was filled with 0xEE.
    for (int i = 34; i < 54; ++i) b[i] = 0;
    const std::uint8_t top[2][3] = {{255, 0, 0}, {0, 255, 0}};  // B, G, R order
    const std::uint8_t bottom[2][3] = {{0, 0, 255}, {255, 255, 255}};
    for (int row = 0; row < 2; ++row) {
        const bool isTop = topDown ? row == 0 : row == 1;
        for (int x = 0; x < 2; ++x)
            for (int c = 0; c < 3; ++c)
                b[54 + row * stride + x * bpp + c] = (isTop ? top : bottom)[x][c];
    }
    return b;
}

TEST(DecodeBmp, ReadsRowsInEitherOrderAndSkipsPadding) {
    for (int bits : {24, 32})
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(std::to_string(bits) + (topDown ? " top-down" : " bottom-up"));
            const auto image = DecodeBmp(TwoByTwo(bits, topDown));
            ASSERT_EQ(image->Width(), 2);
            ASSERT_EQ(image->Height(), 2);
            // At 32 bits the fourth byte of each pixel is still 0xEE, yet full alpha is expected,
            // so that byte must not be taken as alpha.
            EXPECT_EQ(PixelAt(*image, 0, 0), 0xFF0000FFu);
            EXPECT_EQ(PixelAt(*image, 1, 0), 0xFF00FF00u);
            EXPECT_EQ(PixelAt(*image, 0, 1), 0xFFFF0000u);
            EXPECT_EQ(PixelAt(*image, 1, 1), 0xFFFFFFFFu);
        }
}

TEST(DecodeBmp, RejectsWhatItCannotRead) {
    const std::vector<std::uint8_t> good = TwoByTwo(24, false);
    auto with = [&](std::size_t at, std::uint32_t v, int bytes) {
        std::vector<std::uint8_t> b = good;
        Put(b, at, v, bytes);
        return b;
    };
    // Cutting 4 bytes leaves 66, while the last row's pixels run from 62 to 68, so pixel data is
    // lost and not just padding.
    const struct {
        const char* why;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"not BM", with(0, 'X', 1)},
        {"8 bits per pixel", with(28, 8, 2)},
        {"run-length compressed", with(30, 1, 4)},
        {"zero width", with(18, 0, 4)},
        {"pixels past the end", std::vector<std::uint8_t>(good.begin(), good.end() - 4)},
        {"pixel offset past the end", with(10, 4000, 4)},
    };
    for (const auto& c : cases) {
        const auto image = DecodeBmp(c.bytes);
        // A failed decode still returns an object, with an error status and zero width, unlike
        // LoadBitmap below, which returns null.
        EXPECT_NE(image->GetLastStatus(), platform::ImageStatus::Ok) << c.why;
        EXPECT_EQ(image->Width(), 0) << c.why;
    }
}

TEST(LoadBitmap, MissingBitmapGivesNull) {
    EXPECT_EQ(platform::LoadBitmap(178), nullptr);
}

}  // namespace
