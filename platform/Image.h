#pragma once
// A decoded picture: the stand-in for the image library's image object. It owns a
// premultiplied ARGB32 cairo surface; an image whose data could not be decoded has no
// surface, reports why (GetLastStatus), and its width and height read 0.

#include <cairo.h>

#include <memory>

namespace platform {

struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

enum class ImageStatus { Ok, InvalidData, OutOfMemory };

class Image {
public:
    // An image that holds nothing, for data that could not be decoded.
    explicit Image(ImageStatus failure) : m_status(failure) {}
    // An image of these pixels (premultiplied ARGB32).
    explicit Image(SurfacePtr surface) : m_surface(std::move(surface)) {}
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    ImageStatus GetLastStatus() const { return m_status; }
    // In design units: the pixels divided by the pixel scale.
    int Width() const;
    int Height() const;
    // Pixels a design unit (2 for artwork drawn at twice the resolution); the surface
    // carries it as its device scale, so that drawing it takes design units.
    void SetPixelScale(int scale);
    // The pixels, or null when nothing was decoded. Owned by the image.
    cairo_surface_t* Surface() const { return m_surface.get(); }

private:
    SurfacePtr m_surface;
    ImageStatus m_status = ImageStatus::Ok;
};

}  // namespace platform
