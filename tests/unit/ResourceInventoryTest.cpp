// The resources the program carries: every picture at its exact size, the button strips'
// frames, and the dialog templates as the windows expect them.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Bitmap.h"
#include "platform/PngImage.h"
#include "platform/Resource.h"
#include "platform/gtk/CairoImage.h"
#include "support/Pixels.h"
#include "ui/GdiPlusPng.h"

namespace {

using testsupport::AlphaOf;
using testsupport::PixelAt;

// The PNG colour type from the header (IHDR): 2 RGB, 6 RGBA.
int PngColourType(unsigned id) {
    const auto resource = platform::FindProgramResource(platform::kPngResource, id);
    if (!resource || resource->Bytes().size() < 26) return -1;
    return resource->Bytes()[25];
}

struct PictureCase {
    unsigned id;
    int width, height, colourType, frameHeight;  // frameHeight 0: not a button strip
};

void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << "PNG " << c.id;
}

class Pictures : public testing::TestWithParam<PictureCase> {};

TEST_P(Pictures, HaveTheirExactSizeAndFormat) {
    const PictureCase& c = GetParam();
    const auto image = LoadPngImage(c.id);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), c.width);
    EXPECT_EQ(image->Height(), c.height);
    EXPECT_EQ(PngColourType(c.id), c.colourType);
    if (c.frameHeight) {
        EXPECT_EQ(image->Height() / 4, c.frameHeight);
    }
}

// For desktops of scale 2: the same picture at twice the resolution, which reads the same
// size in design units once it carries its pixel scale.
TEST_P(Pictures, HaveATwinAtTwiceTheResolution) {
    const PictureCase& c = GetParam();
    const auto twin = platform::FindProgramResource(platform::kPngResource, c.id, 2);
    ASSERT_TRUE(twin);
    EXPECT_EQ(twin->Scale(), 2);
    EXPECT_EQ(twin->Bytes()[25], c.colourType);
    const auto image = platform::DecodePng(twin->Bytes());
    image->SetPixelScale(twin->Scale());
    EXPECT_EQ(image->PixelWidth(), 2 * c.width);
    EXPECT_EQ(image->PixelHeight(), 2 * c.height);
    EXPECT_EQ(image->Width(), c.width);
    EXPECT_EQ(image->Height(), c.height);
    EXPECT_EQ(platform::FindProgramResource(platform::kPngResource, c.id, 1)->Scale(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Pictures,
    testing::Values(PictureCase{155, 1334, 725, 6, 0}, PictureCase{160, 54, 216, 6, 54},
                    PictureCase{162, 39, 156, 6, 39}, PictureCase{175, 74, 104, 2, 26},
                    PictureCase{176, 74, 104, 2, 26}, PictureCase{182, 74, 104, 2, 26}),
    [](const testing::TestParamInfo<PictureCase>& info) {
        return "Png" + std::to_string(info.param.id);
    });

// The four frames of each strip must be told apart on screen.
TEST(Pictures, ButtonFramesAreVisiblyDistinct) {
    for (unsigned id : {160u, 162u, 175u, 176u}) {
        const auto image = LoadPngImage(id);
        ASSERT_NE(image, nullptr);
        const int w = image->Width(), fh = image->Height() / 4;
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b) {
                long difference = 0;
                for (int y = 0; y < fh; ++y)
                    for (int x = 0; x < w; ++x) {
                        const std::uint32_t p = PixelAt(*image, x, a * fh + y);
                        const std::uint32_t q = PixelAt(*image, x, b * fh + y);
                        for (int shift = 0; shift < 32; shift += 8)
                            difference +=
                                std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF));
                    }
                // At least an average of 4 levels per channel over the whole frame.
                EXPECT_GT(difference, 4L * 4 * w * fh)
                    << "PNG " << id << " frames " << a << "/" << b;
            }
    }
}

// The skin's shape: transparent margins, an opaque body (all of the browser's area) and
// soft edges in between.
TEST(Pictures, MainImageIsShaped) {
    const auto image = LoadPngImage(155);
    ASSERT_NE(image, nullptr);
    const platform::SurfacePtr sPixels = platform::gtk::SurfaceOf(*image);
    cairo_surface_t* s = sPixels.get();
    for (auto [x, y] : {std::pair{0, 0}, {1333, 0}, {0, 724}, {1333, 724}, {5, 360}, {1325, 400}})
        EXPECT_EQ(PixelAt(s, x, y), 0u) << x << "," << y;
    for (int y = 177; y < 177 + 446; y += 5)
        for (int x = 560; x < 560 + 631; x += 5) ASSERT_EQ(AlphaOf(PixelAt(s, x, y)), 255u);
    int partial = 0;
    for (int y = 0; y < 725; ++y)
        for (int x = 0; x < 1334; ++x) {
            const std::uint32_t a = AlphaOf(PixelAt(s, x, y));
            partial += a > 0 && a < 255;
        }
    EXPECT_GT(partial, 1000);
}

// The confirmation dialog's background (177) and the download progress window's (181),
// each with its twin at twice the resolution.
TEST(Bitmaps, DialogBackgroundsHaveTheirSizeWith24Bits) {
    struct Case {
        unsigned id;
        int width, height;
    };
    for (const Case c : {Case{177, 256, 110}, Case{181, 320, 138}}) {
        SCOPED_TRACE(c.id);
        const auto resource = platform::FindProgramResource(platform::kBitmapResource, c.id);
        ASSERT_TRUE(resource);
        const auto bytes = resource->Bytes();
        ASSERT_GE(bytes.size(), 54u);
        EXPECT_EQ(bytes[28], 24);  // bits per pixel
        EXPECT_EQ(bytes[30], 0);   // BI_RGB: uncompressed
        const auto image = platform::LoadBitmap(c.id);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Width(), c.width);
        EXPECT_EQ(image->Height(), c.height);
        const auto twin = platform::FindProgramResource(platform::kBitmapResource, c.id, 2);
        ASSERT_TRUE(twin);
        const auto twinImage = platform::DecodeBmp(twin->Bytes());
        EXPECT_EQ(twinImage->PixelWidth(), 2 * c.width);
        EXPECT_EQ(twinImage->PixelHeight(), 2 * c.height);
    }
}

TEST(Icons, ApplicationIconIs64By64WithAlpha) {
    const auto resource = platform::FindProgramResource(platform::kIconResource, 128);
    ASSERT_TRUE(resource);
    ASSERT_GE(resource->Bytes().size(), 26u);
    EXPECT_EQ(resource->Bytes()[25], 6);  // RGBA
    const auto image = platform::DecodePng(resource->Bytes());
    EXPECT_EQ(image->Width(), 64);
    EXPECT_EQ(image->Height(), 64);
}

}  // namespace
