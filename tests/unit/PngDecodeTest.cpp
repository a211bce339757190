/*
 * Encodes small PNG pictures in memory, decodes them and compares the premultiplied pixels with
 * known values or with a second decoding. Other tests feed the decoder broken, truncated or
 * oversized input, partly from stored files, and expect an image object that carries an error
 * status and no pixels. Every test looks at the status or size of the result, since a failed
 * decode still returns an object.
 */
#include <gtest/gtest.h>
#include <fstream>
#include <iterator>
#include <ostream>

#include <vector>

#include "platform/PngImage.h"
#include "platform/gtk/CairoImage.h"
#include "support/CaseName.h"
#include "support/Pixels.h"
#include "support/PngWriter.h"

namespace {

using platform::DecodePng;
using platform::ImageStatus;
using testsupport::PixelAt;

// Straight-alpha pixels and the premultiplied ARGB32 value each must decode to
// (channel * alpha / 255, rounded to nearest).
struct PremultiplyCase {
    std::uint8_t r, g, b, a;
    std::uint32_t expected;
};

// All the colours go into a single row, one pixel per case, so the case index is also the x
// coordinate.
TEST(PngDecode, PremultipliesEveryPixelExactly) {
    const std::vector<PremultiplyCase> cases = {
        {200, 100, 50, 0, 0x00000000},    // transparent: colour dropped
        {255, 255, 255, 1, 0x01010101},   //
        {200, 100, 50, 1, 0x01010000},    // 0.78 -> 1, 0.39 -> 0
        {255, 128, 0, 128, 0x80804000},   // 64.25 -> 64
        {200, 100, 50, 128, 0x80643219},  // 100.4, 50.2, 25.1
        {12, 34, 56, 255, 0xFF0C2238},    // opaque: unchanged
    };
    std::vector<std::uint8_t> rgba;
    for (const PremultiplyCase& c : cases) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    const auto image =
        DecodePng(testsupport::EncodeRgbaPng(static_cast<int>(cases.size()), 1, rgba));
    // Fatal, because reading pixels from an image that failed to decode would make no sense.
    ASSERT_EQ(image->GetLastStatus(), ImageStatus::Ok);
    ASSERT_TRUE(image->HasPixels());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(PixelAt(*image, static_cast<int>(i), 0), cases[i].expected) << "pixel " << i;
}

struct FormatCase : testsupport::NamedCase {
    testsupport::PngSpec spec;
    // May list fewer pixels than the row has, since only the listed ones are compared.
    std::vector<std::uint32_t> expected;  // first row
};

class PngFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(PngFormats, DecodeToPremultipliedArgb) {
    const FormatCase& c = GetParam();
    const auto image = DecodePng(testsupport::EncodePng(c.spec));
    ASSERT_EQ(image->GetLastStatus(), ImageStatus::Ok);
    ASSERT_EQ(image->Width(), c.spec.width);
    for (std::size_t x = 0; x < c.expected.size(); ++x)
        EXPECT_EQ(PixelAt(*image, static_cast<int>(x), 0), c.expected[x]) << "x " << x;
}

// Builds a picture of one row. The bytes are packed as PNG stores them, so four 1-bit pixels fit
// in one byte with the leftmost in the highest bit: 0b10100000 gives white, black, white, black.
// Samples of 16 bits take two bytes, high byte first.
testsupport::PngSpec Spec(int width, int colorType, int depth, std::vector<std::uint8_t> row) {
    testsupport::PngSpec s;
    s.width = width;
    s.height = 1;
    s.colorType = colorType;
    s.bitDepth = depth;
    s.rows = {std::move(row)};
    return s;
}

testsupport::PngSpec PaletteWithAlpha() {
    testsupport::PngSpec s = Spec(2, PNG_COLOR_TYPE_PALETTE, 8, {0, 1});
    s.palette = {{255, 0, 0}, {0, 0, 255}};
    // The list may be shorter than the palette; entries past its end are opaque. Entry 0 therefore
    // decodes to 0x80800000, its red scaled to 255 * 128 / 255 = 128.
    s.trans = {128};  // entry 0 half transparent, entry 1 opaque
    return s;
}

// Each format must end up as the same 32-bit layout. In GrayAlpha, 77 * 128 / 255 is 38.65, which
// rounds to 39 or 0x27. In Rgb16 only the high byte of each sample shows in the result: 0x1234
// becomes 0x12.
INSTANTIATE_TEST_SUITE_P(
    Table, PngFormats,
    testing::Values(
        FormatCase{"Rgb",
                   Spec(2, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 250, 251, 252}),
                   {0xFF010203, 0xFFFAFBFC}},
        FormatCase{"Gray", Spec(1, PNG_COLOR_TYPE_GRAY, 8, {77}), {0xFF4D4D4D}},
        FormatCase{"GrayOneBit",
                   Spec(4, PNG_COLOR_TYPE_GRAY, 1, {0b10100000}),
                   {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000}},
        FormatCase{"GrayAlpha", Spec(1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {77, 128}), {0x80272727}},
        FormatCase{"Rgb16",
                   Spec(1, PNG_COLOR_TYPE_RGB, 16, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}),
                   {0xFF12569A}},
        FormatCase{"PaletteWithAlpha", PaletteWithAlpha(), {0x80800000, 0xFF0000FF}}),
    testsupport::CaseName{});

TEST(PngDecode, InterlacedMatchesProgressive) {
    const int w = 7, h = 5;  // odd sizes leave some Adam7 passes partly empty
    std::vector<std::uint8_t> rgba;
    // The multipliers make neighbouring pixels differ in every channel, so a misplaced Adam7 pixel
    // is noticed. The casts wrap on purpose: alpha at i = 7 is 259, stored as 3.
    for (int i = 0; i < w * h; ++i)
        rgba.insert(rgba.end(), {std::uint8_t(i * 7), std::uint8_t(255 - i), std::uint8_t(i * 3),
                                 std::uint8_t(i * 37)});
    testsupport::PngSpec spec;
    spec.width = w;
    spec.height = h;
    // Splits the flat buffer into rows of 7 * 4 = 28 bytes.
    for (int y = 0; y < h; ++y)
        spec.rows.emplace_back(rgba.begin() + y * w * 4, rgba.begin() + (y + 1) * w * 4);
    const auto progressive = DecodePng(testsupport::EncodePng(spec));
    // Everything else in the spec stays the same, so any difference between the two decodings
    // comes from the interlacing.
    spec.interlaced = true;
    const auto interlaced = DecodePng(testsupport::EncodePng(spec));
    ASSERT_EQ(interlaced->GetLastStatus(), ImageStatus::Ok);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(PixelAt(*interlaced, x, y), PixelAt(*progressive, x, y)) << x << "," << y;
}

TEST(PngDecode, DataThatIsNotACompletePngGivesAnEmptyImage) {
    std::vector<std::uint8_t> good =
        testsupport::EncodeRgbaPng(2, 2, std::vector<std::uint8_t>(16, 200));
    std::vector<std::uint8_t> corrupt = good;
    // The closing chunk takes 12 bytes and the CRC before it 4, so this hits the fourth byte from
    // the end of the image data.
    corrupt[corrupt.size() - 20] ^= 0xFF;  // inside the image data: its CRC no longer fits
    const std::vector<std::vector<std::uint8_t>> bad = {
        {},
        {'h', 'e', 'l', 'l', 'o'},
        std::vector<std::uint8_t>(good.begin(), good.begin() + 8),                // signature only
        std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2),  // cut short
        corrupt,
    };
    for (std::size_t i = 0; i < bad.size(); ++i) {
        const auto image = DecodePng(bad[i]);
        EXPECT_NE(image->GetLastStatus(), ImageStatus::Ok) << "case " << i;
        // Failure must leave nothing half decoded behind: no pixels, and a size of zero, so that
        // code which lays out by size gets an empty picture.
        EXPECT_FALSE(image->HasPixels()) << "case " << i;
        EXPECT_EQ(image->Width(), 0) << "case " << i;
        EXPECT_EQ(image->Height(), 0) << "case " << i;
    }
}

// Small files that asked for gigabytes: each is refused before anything large is
// allocated (the reproducers are the PNG fuzz target's regression cases).
struct HostileCase : testsupport::NamedCase {
    const char* file;
    // Tells the two kinds of refusal apart: InvalidData for contents that do not hold together,
    // OutOfMemory for a picture whose size is over the budget, even if the file is valid.
    ImageStatus status;
};

class HostilePng : public testing::TestWithParam<HostileCase> {};

TEST_P(HostilePng, IsRefusedWithoutTakingItsMemory) {
    std::ifstream in(
        std::string(VARNOSK_SOURCE_DIR) + "/tests/fuzz/regressions/png/" + GetParam().file,
        std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    // A file that could not be opened also reads as no bytes, and empty input fails to decode as
    // well, so a missing file could otherwise pass for a refusal.
    ASSERT_FALSE(bytes.empty());
    const auto image = DecodePng(bytes);
    EXPECT_EQ(image->GetLastStatus(), GetParam().status);
    EXPECT_FALSE(image->HasPixels());
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostilePng,
    testing::Values(
        // A text chunk announcing 2 GiB that the data does not hold.
        HostileCase{"text chunk of 2 GiB", "text-chunk-2gib", ImageStatus::InvalidData},
        // A header of 32767 x 32767: a 4 GiB surface.
        HostileCase{"header of 32767 squared", "header-32767", ImageStatus::OutOfMemory},
        // A valid 8 KB image of 8192 x 8192.
        HostileCase{"valid image of 8192 squared", "valid-8192", ImageStatus::OutOfMemory}),
    testsupport::CaseName{});

// Pins both sides of the limit. At four bytes a pixel, 4096 x 4096 takes 64 MiB and must decode;
// one more column adds 16 KiB and must be refused. One-bit grey keeps the input rows small, at
// 4096 / 8 = 512 bytes each.
TEST(PngDecode, PicturesUpToTheBudgetDecode) {
    testsupport::PngSpec spec;
    spec.width = 4096;
    spec.height = 4096;
    spec.colorType = PNG_COLOR_TYPE_GRAY;
    spec.bitDepth = 1;
    spec.rows.assign(4096, std::vector<std::uint8_t>(512, 0xFF));
    EXPECT_EQ(DecodePng(testsupport::EncodePng(spec))->Width(), 4096);
    spec.width = 4097;
    // 4097 bits need 513 bytes, so the rows have to be rebuilt along with the width.
    spec.rows.assign(4096, std::vector<std::uint8_t>(513, 0xFF));
    EXPECT_EQ(DecodePng(testsupport::EncodePng(spec))->GetLastStatus(), ImageStatus::OutOfMemory);
}

}  // namespace
