// The image drawing of the buttons over GDI: the source rectangle composited onto a
// paint's canvas, with 2x artwork and a scaled canvas, into a 32-bit bitmap read back.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "platform/Graphics.h"
#include "platform/win32/DibSection.h"
#include "platform/win32/GdiCanvas.h"

namespace {

using platform::Image;
using platform::Rect;

// A 10 x 10 paint target, opaque blue, read back pixel by pixel.
class Target {
public:
    Target() : m_pixels(kSize, kSize), m_dc(m_pixels.Get()) {
        std::fill_n(m_pixels.Pixels(), kSize * kSize, 0xFF0000FFu);
    }
    HDC Dc() const { return m_dc.Get(); }
    std::uint32_t At(int x, int y) const {
        GdiFlush();
        return m_pixels.Pixels()[y * kSize + x];
    }

private:
    static constexpr int kSize = 10;
    platform::win32::DibSection m_pixels;
    platform::win32::MemoryDc m_dc;
};

// width x height pixels: the top half opaque red, the bottom half green at alpha 128.
std::unique_ptr<Image> TwoBands(int width, int height, int pixelScale) {
    auto image = std::make_unique<Image>(width, height);
    for (int y = 0; y < height; ++y)
        std::fill_n(image->Row(y), width, y < height / 2 ? 0xFFFF0000u : 0x80008000u);
    image->SetPixelScale(pixelScale);
    return image;
}

int Channel(std::uint32_t pixel, int shift) {
    return static_cast<int>((pixel >> shift) & 0xFF);
}

TEST(GdiGraphics, CopiesTheSourceRectangleOverWhatIsThereAndNothingElse) {
    const std::unique_ptr<platform::Graphics> g = platform::Graphics::FromImage(*TwoBands(4, 8, 1));
    ASSERT_NE(g, nullptr);
    Target target;
    platform::win32::GdiCanvas canvas(target.Dc());
    g->DrawImageRectRect(canvas, Rect{2, 2, 6, 6}, Rect{0, 4, 4, 8});  // the green band

    const std::uint32_t blended = target.At(3, 3);  // green at 128 over blue
    EXPECT_EQ(Channel(blended, 16), 0);             // nothing of the red band bleeds in
    EXPECT_NEAR(Channel(blended, 8), 128, 1);
    EXPECT_NEAR(Channel(blended, 0), 127, 1);
    EXPECT_EQ(target.At(5, 5), blended);
    EXPECT_EQ(target.At(1, 1), 0xFF0000FFu);  // outside the destination: untouched
    EXPECT_EQ(target.At(6, 6), 0xFF0000FFu);
}

TEST(GdiGraphics, DrawsTwiceFineArtOneToOneOnACanvasAtTwiceTheScale) {
    // 2 x 4 design units drawn in 4 x 8 pixels.
    const std::unique_ptr<platform::Graphics> g = platform::Graphics::FromImage(*TwoBands(4, 8, 2));
    ASSERT_NE(g, nullptr);
    Target target;
    platform::win32::GdiCanvas canvas(target.Dc());
    canvas.Scale(2, 2);
    // The green band's design rows (2-3) are its pixel rows 4-7.
    g->DrawImageRectRect(canvas, Rect{1, 1, 3, 3}, Rect{0, 2, 2, 4});
    const std::uint32_t blended = target.At(2, 2);
    EXPECT_EQ(Channel(blended, 16), 0);
    EXPECT_NEAR(Channel(blended, 8), 128, 1);
    EXPECT_EQ(target.At(5, 5), blended);
    EXPECT_EQ(target.At(6, 6), 0xFF0000FFu);
    EXPECT_EQ(target.At(1, 1), 0xFF0000FFu);
}

// A strip whose height is no multiple of its frames': the last frame asked for reaches past
// the image, and what lies past it is left out, not the whole draw.
TEST(GdiGraphics, ASourcePastTheImagesEdgeDrawsWhatThereIs) {
    const std::unique_ptr<platform::Graphics> g = platform::Graphics::FromImage(*TwoBands(4, 6, 1));
    ASSERT_NE(g, nullptr);
    Target target;
    platform::win32::GdiCanvas canvas(target.Dc());
    g->DrawImageRectRect(canvas, Rect{0, 0, 4, 4}, Rect{0, 4, 4, 8});  // rows 4-5 exist
    EXPECT_NEAR(Channel(target.At(1, 1), 8), 128, 1);
    EXPECT_EQ(target.At(1, 2), 0xFF0000FFu);
    // Wholly outside: nothing.
    g->DrawImageRectRect(canvas, Rect{5, 5, 9, 9}, Rect{0, 8, 4, 12});
    EXPECT_EQ(target.At(6, 6), 0xFF0000FFu);
}

TEST(GdiGraphics, NeedsAnImageWithPixels) {
    EXPECT_EQ(platform::Graphics::FromImage(Image(platform::ImageStatus::InvalidData)), nullptr);
}

}  // namespace
