#include "platform/Graphics.h"
#include "platform/gtk/CairoCanvas.h"
#include "platform/gtk/CairoImage.h"

#include <gtest/gtest.h>

#include "support/Pixels.h"

using namespace platform;
using testsupport::PixelAt;

namespace {

// 4 x 8: rows 0-3 opaque red, rows 4-7 green at alpha 128 (premultiplied).
std::unique_ptr<Image> TwoBandImage() {
    auto image = std::make_unique<Image>(4, 8);
    SurfacePtr s = gtk::SurfaceOf(*image);
    cairo_t* cr = cairo_create(s.get());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, 4, 4);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0, 1, 0, 128 / 255.0);
    cairo_rectangle(cr, 0, 4, 4, 4);
    cairo_fill(cr);
    cairo_destroy(cr);
    return image;
}

TEST(Graphics, CopiesTheSourceRectangleOverWhatIsThere) {
    const std::unique_ptr<Image> image = TwoBandImage();
    const std::unique_ptr<Graphics> g = Graphics::FromImage(*image);
    ASSERT_NE(g, nullptr);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
    cairo_t* cr = cairo_create(target);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    gtk::CairoCanvas canvas(cr);
    g->DrawImageRectRect(canvas, Rect{2, 2, 6, 6}, Rect{0, 4, 4, 8});  // the green band
    cairo_destroy(cr);

    const std::uint32_t blended = PixelAt(target, 3, 3);  // green at 128 over blue
    EXPECT_EQ(testsupport::AlphaOf(blended), 255u);
    EXPECT_NEAR(static_cast<int>(testsupport::GreenOf(blended)), 128, 1);
    EXPECT_NEAR(static_cast<int>(testsupport::BlueOf(blended)), 127, 1);
    EXPECT_EQ(testsupport::RedOf(blended), 0u);  // nothing of the red band bleeds in
    EXPECT_EQ(PixelAt(target, 5, 5), blended);
    EXPECT_EQ(PixelAt(target, 1, 1), 0xFF0000FFu);  // outside the destination: untouched
    EXPECT_EQ(PixelAt(target, 6, 6), 0xFF0000FFu);
    cairo_surface_destroy(target);
}

// A button replaces its image before its drawing source: a draw in between still reads the
// pixels the source was made from, which go with the source.
TEST(Graphics, KeepsTheImagesPixels) {
    std::unique_ptr<Image> image = TwoBandImage();
    const std::weak_ptr<std::uint32_t[]> pixels = image->SharedPixels();
    std::unique_ptr<Graphics> g = Graphics::FromImage(*image);
    ASSERT_NE(g, nullptr);
    image.reset();
    ASSERT_FALSE(pixels.expired());
    const SurfacePtr target(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4));
    cairo_t* cr = cairo_create(target.get());
    gtk::CairoCanvas canvas(cr);
    g->DrawImageRectRect(canvas, Rect{0, 0, 4, 4}, Rect{0, 0, 4, 4});  // the red band
    cairo_destroy(cr);
    EXPECT_EQ(PixelAt(target.get(), 1, 1), 0xFFFF0000u);
    g.reset();
    EXPECT_TRUE(pixels.expired());
}

TEST(Graphics, NeedsAnImageWithPixels) {
    EXPECT_EQ(Graphics::FromImage(Image(ImageStatus::InvalidData)), nullptr);
}

}  // namespace
