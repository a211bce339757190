#include <gtest/gtest.h>

#include <cstring>

#include "platform/gtk/CairoImage.h"
#include "ui/GdiPlusPng.h"

namespace {

// Ids the unit tests' own bundle (fixtures/unit.gresource.xml) files under "PNG".
constexpr unsigned kNotAnImage = 9001;
constexpr unsigned kEmpty = 9002;

bool HolderIsEmpty(const CGdiPlusPngResource& png) {
    return png.m_pImage == nullptr && png.m_hBuffer == nullptr;
}

TEST(GdiPlusPngResource, NewHolderIsEmpty) {
    CGdiPlusPngResource png;
    EXPECT_TRUE(HolderIsEmpty(png));
}

TEST(GdiPlusPngResource, LoadKeepsTheImageWithItsBlock) {
    CGdiPlusPngResource png;
    ASSERT_TRUE(png.Load(155));
    ASSERT_NE(png.m_pImage, nullptr);
    ASSERT_NE(png.m_hBuffer, nullptr);
    EXPECT_EQ(png.m_pImage->Width(), 1334);
    EXPECT_EQ(png.m_pImage->Height(), 725);
    EXPECT_GT(png.m_hBuffer->Bytes().size(), 8u);

    png.Empty();
    EXPECT_TRUE(HolderIsEmpty(png));
}

TEST(GdiPlusPngResource, LoadReplacesTheImage) {
    CGdiPlusPngResource png;
    ASSERT_TRUE(png.Load(155));
    ASSERT_TRUE(png.Load(160));
    EXPECT_EQ(png.m_pImage->Width(), 54);
    EXPECT_EQ(png.m_pImage->Height(), 216);
}

// A failed load leaves the holder empty, even when it held an image before.
TEST(GdiPlusPngResource, FailedReloadLeavesTheHolderEmpty) {
    const struct {
        unsigned id;
        const char* why;
    } cases[] = {
        {9999, "no such resource"},
        {177, "a bitmap, not a PNG resource"},
        {kNotAnImage, "bytes that are not an image"},
        {kEmpty, "an empty resource"},
        {155 + 0x10000, "not a 16-bit resource id"},
    };
    for (const auto& c : cases) {
        CGdiPlusPngResource png;
        ASSERT_TRUE(png.Load(162));
        EXPECT_FALSE(png.Load(c.id)) << c.why;
        EXPECT_TRUE(HolderIsEmpty(png)) << c.why;
    }
}

// Decoding ahead changes only when the work is done: the holder stays as it was until
// Load, which gives what it gives without it, for the same id, another one or a failing one.
TEST(GdiPlusPngResource, DecodeAheadGivesWhatLoadGives) {
    const struct {
        unsigned ahead, load;
        int width;  // 0: the load fails
    } cases[] = {
        {155, 155, 1334},
        {155, 160, 54},
        {kNotAnImage, kNotAnImage, 0},
        {9999, 9999, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ahead << " then " << c.load);
        CGdiPlusPngResource plain, ahead;
        ahead.DecodeAhead(c.ahead);
        EXPECT_TRUE(HolderIsEmpty(ahead));
        EXPECT_EQ(ahead.Load(c.load), c.width != 0);
        ASSERT_EQ(plain.Load(c.load), c.width != 0);
        if (c.width == 0) {
            EXPECT_TRUE(HolderIsEmpty(ahead));
            continue;
        }
        ASSERT_NE(ahead.m_hBuffer, nullptr);
        EXPECT_EQ(ahead.m_pImage->Width(), c.width);
        const platform::SurfacePtr aPixels = platform::gtk::SurfaceOf(*ahead.m_pImage);
        cairo_surface_t* a = aPixels.get();
        const platform::SurfacePtr bPixels = platform::gtk::SurfaceOf(*plain.m_pImage);
        cairo_surface_t* b = bPixels.get();
        const size_t size = static_cast<size_t>(cairo_image_surface_get_stride(a)) *
                            cairo_image_surface_get_height(a);
        EXPECT_EQ(
            std::memcmp(cairo_image_surface_get_data(a), cairo_image_surface_get_data(b), size), 0);
    }
    // A holder that goes before its decode finished waits for it.
    CGdiPlusPngResource gone;
    gone.DecodeAhead(155);
}

TEST(LoadPngImage, UsesTheLowSixteenBitsOfTheId) {
    const auto image = LoadPngImage(0x30000 + 155);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), 1334);
    EXPECT_EQ(image->Height(), 725);
}

TEST(LoadPngImage, MissingResourceGivesNull) {
    EXPECT_EQ(LoadPngImage(9999), nullptr);
}

TEST(LoadPngImage, UndecodableResourceGivesAnImageOfSizeZero) {
    const auto image = LoadPngImage(kNotAnImage);
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image->GetLastStatus(), platform::ImageStatus::Ok);
    EXPECT_EQ(image->Width(), 0);
    EXPECT_EQ(image->Height(), 0);
}

}  // namespace
