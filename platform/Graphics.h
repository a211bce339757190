#pragma once
// A drawing surface for one image, made once and drawn through on every paint: the
// stand-in for a graphics object that a control keeps. It holds the image's pixels as a
// source set up for one-to-one copies; a paint only picks the source rectangle. A control
// gets its canvas only while it paints, so each draw goes onto the canvas of the paint in
// progress.

#include <memory>

#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/WinTypes.h"

namespace platform {

class Graphics {
public:
    // Null when the image has no pixels or the source cannot be made. The source keeps the
    // image's pixels.
    static std::unique_ptr<Graphics> FromImage(const Image& image);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Draws the src rectangle of the image into dst, composited over what is there (the
    // image's alpha is honoured); nothing outside dst is touched.
    void DrawImageRectRect(Canvas& paint, const Rect& dst, const Rect& src) const;

private:
    struct Source;
    explicit Graphics(std::unique_ptr<Source> source);
    std::unique_ptr<Source> m_source;
};

}  // namespace platform
