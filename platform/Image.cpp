/*
 * Reports an image's size in design units, reading the scale back from the cairo surface, where
 * SetPixelScale stores it.
 */
#include "platform/Image.h"

namespace platform {

namespace {
double PixelScale(cairo_surface_t* surface) {
    double sx = 1, sy = 1;
    cairo_surface_get_device_scale(surface, &sx, &sy);
    // SetPixelScale gives both axes the same scale, so x serves for heights too.
    return sx;
}
}  // namespace

int Image::Width() const {
    // The fraction is dropped: 101 pixels at scale 2 read as 50.
    return m_surface ? static_cast<int>(cairo_image_surface_get_width(m_surface.get()) /
                                        PixelScale(m_surface.get()))
                     : 0;
}

int Image::Height() const {
    return m_surface ? static_cast<int>(cairo_image_surface_get_height(m_surface.get()) /
                                        PixelScale(m_surface.get()))
                     : 0;
}

void Image::SetPixelScale(int scale) {
    if (m_surface && scale >= 1) cairo_surface_set_device_scale(m_surface.get(), scale, scale);
}

}  // namespace platform
