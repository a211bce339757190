#include "platform/Image.h"

namespace platform {

int Image::Width() const {
    return m_surface ? cairo_image_surface_get_width(m_surface.get()) : 0;
}

int Image::Height() const {
    return m_surface ? cairo_image_surface_get_height(m_surface.get()) : 0;
}

}  // namespace platform
