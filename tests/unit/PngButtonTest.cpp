// The image button apart from its window: frame choice, mouse tracking, what a draw
// request paints, and the owner's image-layer start-up for it.

#include <gtest/gtest.h>

#include <vector>

#include "platform/gtk/CairoCanvas.h"
#include "support/MessageBoxRecorder.h"
#include "support/Pixels.h"
#include "ui/GdiPlusPng.h"
#include "ui/PngButton.h"
#include "ui/PngButtonStartup.h"

using testsupport::PixelAt;

namespace {

// Covers all four combinations of the two flags; hover matters only while the button is not
// pressed.
TEST(PngButtonFrame, PressedWinsOverHover) {
    const struct {
        bool pressed, hover;
        PngButtonFrame frame;
    } cases[] = {
        {false, false, PngButtonFrame::Normal},
        {false, true, PngButtonFrame::Hover},
        {true, false, PngButtonFrame::Pressed},
        {true, true, PngButtonFrame::Pressed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChoosePngButtonFrame(c.pressed, c.hover), c.frame)
            << "pressed " << c.pressed << " hover " << c.hover;
}

// MoveArmFails is the same mouse move as Move, but with a tracking request that reports failure.
enum class Ev { Move, MoveArmFails, Hover, Leave };

// Plays event lists against a fresh tracker and compares the final state and both counts. In the
// last row the first move arms, hover repaints, leave repaints, the second move arms again and the
// second hover repaints, which gives 2 arms and 3 repaints.
TEST(PngButtonTracking, StatesAndRepaints) {
    using M = PngButtonMouse;
    const struct {
        const char* name;
        std::vector<Ev> events;
        M state;
        int arms;      // calls of the tracking request
        int repaints;  // handlers that asked for a repaint
    } cases[] = {
        {"new button", {}, M::Outside, 0, 0},
        {"first move arms", {Ev::Move}, M::Tracking, 1, 0},
        {"armed: moves do not re-arm", {Ev::Move, Ev::Move, Ev::Move}, M::Tracking, 1, 0},
        {"failed arm stays outside", {Ev::MoveArmFails}, M::Outside, 1, 0},
        {"failed arm retried on next move", {Ev::MoveArmFails, Ev::Move}, M::Tracking, 2, 0},
        {"hover", {Ev::Move, Ev::Hover}, M::Hovered, 1, 1},
        {"move while hovered", {Ev::Move, Ev::Hover, Ev::Move}, M::Hovered, 1, 1},
        {"leave from hovered", {Ev::Move, Ev::Hover, Ev::Leave}, M::Outside, 1, 2},
        {"leave from tracking", {Ev::Move, Ev::Leave}, M::Outside, 1, 1},
        {"back in after leave re-arms",
         {Ev::Move, Ev::Hover, Ev::Leave, Ev::Move, Ev::Hover},
         M::Hovered,
         2,
         3},
    };
    for (const auto& c : cases) {
        PngButtonTracking t;
        int arms = 0, repaints = 0;
        for (Ev e : c.events) {
            bool repaint = false;
            switch (e) {
                case Ev::Move:
                case Ev::MoveArmFails:
                    // The callback stands in for the system's tracking request and returns nonzero
                    // for success. Counting inside it shows whether OnMove asked at all, which it
                    // must not do while already armed.
                    repaint = t.OnMove([&] {
                        ++arms;
                        return e == Ev::Move ? 1 : 0;
                    });
                    break;
                case Ev::Hover:
                    repaint = t.OnHover();
                    break;
                case Ev::Leave:
                    repaint = t.OnLeave();
                    break;
            }
            repaints += repaint ? 1 : 0;
        }
        EXPECT_EQ(t.MouseState(), c.state) << c.name;
        EXPECT_EQ(arms, c.arms) << c.name;
        EXPECT_EQ(repaints, c.repaints) << c.name;
    }
}

// A draw request into a 256 x 26 surface filled with one colour, as an owner that
// enlarged the button would give it.
struct Canvas {
    // Has to match the colour painted in the constructor. It is opaque, so its premultiplied value
    // is the same as the plain one.
    static constexpr std::uint32_t kFill = 0xFF204080u;
    Canvas() : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 256, 26)) {
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 0x20 / 255.0, 0x40 / 255.0, 0x80 / 255.0);
        cairo_paint(cr);
        // Releases only the drawing context; the surface has its own reference and keeps the
        // painted pixels.
        cairo_destroy(cr);
    }
    ~Canvas() { cairo_surface_destroy(surface); }
    // Calls DrawItem directly with a hand-made request, so no window is needed. The state carries
    // the owner-draw flags, such as ODS_SELECTED for a pressed button.
    void Draw(CPngButton& button, unsigned state) {
        cairo_t* cr = cairo_create(surface);
        platform::gtk::CairoCanvas canvas(cr);
        platform::DRAWITEMSTRUCT item;
        item.itemState = state;
        item.rcItem = platform::Rect{0, 0, 256, 26};
        item.hDC = &canvas;
        button.DrawItem(item);
        cairo_destroy(cr);
    }
    // Owned by this struct, which must not be copied, as both copies would destroy the surface.
    cairo_surface_t* surface;
};

TEST(PngButtonDrawing, SetPngImageSizesTheButtonToOneFrame) {
    CPngButton button;
    button.MoveWindow(40, 72, 100, 14);
    button.SetPngImage(175);
    EXPECT_EQ(button.m_nImageWidth, 74);
    EXPECT_EQ(button.m_nImageHeight, 104);
    EXPECT_EQ(button.m_nFrameHeight, 26);
    // The corner stays at 40, 72 and the size becomes one frame: 40 + 74 = 114 and 72 + 26 = 98.
    EXPECT_EQ(button.GetClientRectInParent(), (platform::Rect{40, 72, 114, 98}));
    EXPECT_NE(button.m_pGraphics, nullptr);
}

// The frame's rows go to the top-left corner; nothing else is touched.
TEST(PngButtonDrawing, DrawsTheChosenFrameAtTheTopLeftOnly) {
    // Loaded separately from the button's own image to serve as the expected pixels.
    const std::unique_ptr<platform::Image> strip = LoadPngImage(175);
    ASSERT_NE(strip, nullptr);
    // The last row sets both pressed and hover and expects frame 2, which starts at row 52 of the
    // strip.
    const struct {
        unsigned state;
        int hover;
        int frame;
    } cases[] = {{0, 0, 0}, {0, 1, 1}, {ODS_SELECTED, 1, 2}};
    for (const auto& c : cases) {
        CPngButton button;
        button.SetPngImage(175);
        button.m_bHover = c.hover;
        Canvas canvas;
        canvas.Draw(button, c.state);
        // Mismatches are counted so that a wrong frame gives one failure instead of up to 1924,
        // one for each pixel.
        int wrong = 0;
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 74; ++x)
                wrong += PixelAt(canvas.surface, x, y) != PixelAt(*strip, x, c.frame * 26 + y);
        EXPECT_EQ(wrong, 0) << "frame " << c.frame;
        // The first column right of the frame and the far corner must keep the fill, which shows
        // that the frame is not stretched to the item's 256 pixels.
        EXPECT_EQ(PixelAt(canvas.surface, 74, 0), Canvas::kFill);
        EXPECT_EQ(PixelAt(canvas.surface, 255, 25), Canvas::kFill);
    }
}

// One button was never given an image and the other was given a number that yields none; both must
// leave the surface alone even when drawn as pressed.
TEST(PngButtonDrawing, WithoutAnImageDrawsNothing) {
    CPngButton unset;
    CPngButton missing;
    missing.SetPngImage(9999);
    EXPECT_EQ(missing.m_pImage, nullptr);
    EXPECT_EQ(missing.GetClientRectInParent().Width(), 0);
    for (CPngButton* button : {&unset, &missing}) {
        Canvas canvas;
        canvas.Draw(*button, ODS_SELECTED);
        EXPECT_EQ(PixelAt(canvas.surface, 0, 0), Canvas::kFill);
        EXPECT_EQ(PixelAt(canvas.surface, 30, 13), Canvas::kFill);
    }
}

TEST(ImageLayerStartup, SucceedsHereAndShowsNoBox) {
    testsupport::MessageBoxRecorder boxes;
    CPngButton button;
    EXPECT_TRUE(StartImageLayerFor(button));
    EXPECT_NE(button.m_gdiplusToken, 0u);
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST(ImageLayerStartup, FailureShowsTheErrorBoxOncePerButton) {
    testsupport::MessageBoxRecorder boxes;
    // Replaces the real start-up so that the failure path can run on a machine where the image
    // layer works.
    const ImageLayerStart failing = [](std::uintptr_t* token) {
        *token = 0;
        return platform::ImageLayerStatus::DecoderUnavailable;
    };
    CPngButton a, b;
    EXPECT_FALSE(StartImageLayerFor(a, failing));
    EXPECT_FALSE(StartImageLayerFor(b, failing));
    // Two buttons with one failed start each give two boxes, so a failure for one does not silence
    // the next. The check is fatal because the first call is read below.
    ASSERT_EQ(boxes.Calls().size(), 2u);
    const platform::MessageBoxCall& call = boxes.Calls()[0];
    EXPECT_EQ(call.owner, nullptr);
    EXPECT_EQ(call.text, u"Initialize GDI+ library failed");
    EXPECT_EQ(call.caption, u"Error");
    EXPECT_EQ(call.type, MB_ICONERROR);
}

}  // namespace
