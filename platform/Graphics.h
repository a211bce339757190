#pragma once
// A drawing surface for one image, made once and drawn through on every paint: the
// stand-in for a graphics object that a control keeps. It holds the image's pixels as a
// cairo source set up for one-to-one copies; a paint only picks the source rectangle.
// GTK hands a control its drawing context only while it paints, so each draw goes into
// the context of the paint in progress.

#include <cairo.h>

#include <memory>

#include "platform/Image.h"
#include "platform/WinTypes.h"

namespace platform {

class Graphics {
public:
    // Null when the image has no pixels or the source cannot be made.
    static std::unique_ptr<Graphics> FromImage(const Image& image);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Draws the src rectangle of the image into dst, composited over what is there (the
    // image's alpha is honoured); nothing outside dst is touched.
    void DrawImageRectRect(cairo_t* paint, const Rect& dst, const Rect& src) const;

private:
    explicit Graphics(cairo_pattern_t* source) : m_source(source) {}
    cairo_pattern_t* m_source;
};

}  // namespace platform
