#include "platform/gtk/LayeredSurface.h"

#include <cairo-xlib.h>

#include <algorithm>

#include "platform/gtk/AlphaRegion.h"
#include "platform/gtk/CairoImage.h"

namespace platform::gtk {
namespace {

// from's pixels, alpha and all, at to's origin.
void CopyPixels(cairo_surface_t* to, cairo_surface_t* from) {
    cairo_t* cr = cairo_create(to);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, from, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
}

// An image's pixels onto an X pixmap of the same size and depth 32, through the connection
// itself. Painting it with cairo would stage the pixels in cairo's shared-memory segment,
// whose pages then stay with this process for good (4 MB for the skin).
void UploadPixels(cairo_surface_t* to, cairo_surface_t* from) {
    const int width = cairo_image_surface_get_width(from);
    const int height = cairo_image_surface_get_height(from);
    if (cairo_image_surface_get_format(from) != CAIRO_FORMAT_ARGB32 ||
        cairo_xlib_surface_get_depth(to) != 32 || cairo_xlib_surface_get_width(to) != width ||
        cairo_xlib_surface_get_height(to) != height) {
        CopyPixels(to, from);
        return;
    }
    cairo_surface_flush(from);
    cairo_surface_flush(to);
    XImage image{};
    image.width = width;
    image.height = height;
    image.format = ZPixmap;
    image.data = reinterpret_cast<char*>(cairo_image_surface_get_data(from));
    // cairo's ARGB32 is a 32-bit word in the machine's own order.
    image.byte_order = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? LSBFirst : MSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = image.byte_order;
    image.bitmap_pad = 32;
    image.depth = 32;
    image.bytes_per_line = cairo_image_surface_get_stride(from);
    image.bits_per_pixel = 32;
    image.red_mask = 0xff0000;
    image.green_mask = 0xff00;
    image.blue_mask = 0xff;
    if (XInitImage(&image) == 0) {
        CopyPixels(to, from);
        return;
    }
    Display* display = cairo_xlib_surface_get_display(to);
    const Drawable drawable = cairo_xlib_surface_get_drawable(to);
    GC gc = XCreateGC(display, drawable, 0, nullptr);
    XPutImage(display, drawable, gc, &image, 0, 0, 0, 0, width, height);
    XFreeGC(display, gc);
    cairo_surface_mark_dirty(to);
}

// The surface itself when it is in memory; a copy read back from the X server otherwise
// (the layered appearance, once drawn). The caller owns the reference.
cairo_surface_t* PixelsInMemory(cairo_surface_t* surface) {
    if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE)
        return cairo_surface_reference(surface);
    double sx = 1, sy = 1;
    cairo_surface_get_device_scale(surface, &sx, &sy);
    cairo_surface_t* copy =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_xlib_surface_get_width(surface),
                                   cairo_xlib_surface_get_height(surface));
    cairo_surface_set_device_scale(copy, sx, sy);
    CopyPixels(copy, surface);
    return copy;
}

}  // namespace

LayeredSurface::~LayeredSurface() {
    if (m_surface != nullptr) cairo_surface_destroy(m_surface);
    if (m_shape != nullptr) cairo_region_destroy(m_shape);
}

void LayeredSurface::Set(const Image& image, double designWidth, double designHeight, int width,
                         int height, int device) {
    if (m_surface != nullptr) cairo_surface_destroy(m_surface);
    if (m_shape != nullptr) cairo_region_destroy(m_shape);
    m_shape = nullptr;
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width * device),
                                           std::max(1, height * device));
    cairo_surface_set_device_scale(m_surface, device, device);
    const SurfacePtr source = SurfaceOf(image);
    if (!source) return;
    cairo_t* cr = cairo_create(m_surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    if (designWidth > 0 && designHeight > 0)
        cairo_scale(cr, width / designWidth, height / designHeight);
    cairo_set_source_surface(cr, source.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
}

cairo_region_t* LayeredSurface::Shape(std::uint32_t minAlpha) const {
    // The surface changes only through Set, and the shape is asked for several times
    // while the window appears: work it out once.
    if (m_shape == nullptr || m_shapeAlpha != minAlpha) {
        if (m_shape != nullptr) cairo_region_destroy(m_shape);
        cairo_surface_t* pixels = PixelsInMemory(m_surface);
        m_shape = RegionFromAlpha(pixels, minAlpha);
        cairo_surface_destroy(pixels);
        m_shapeAlpha = minAlpha;
    }
    return cairo_region_copy(m_shape);
}

// Once the window exists on the X server, its layered appearance moves there as well: the
// window is drawn from the server's copy, and this process keeps no image of it (4 MB for
// the skin). Its shape was worked out from the image already.
void LayeredSurface::KeepOnServer(GdkWindow* window) {
    if (m_surface == nullptr || cairo_surface_get_type(m_surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        window == nullptr)
        return;
    double sx = 1, sy = 1;
    cairo_surface_get_device_scale(m_surface, &sx, &sy);
    // Logical size; the window's device scale comes with the new surface.
    cairo_surface_t* server = gdk_window_create_similar_surface(
        window, CAIRO_CONTENT_COLOR_ALPHA,
        static_cast<int>(cairo_image_surface_get_width(m_surface) / sx),
        static_cast<int>(cairo_image_surface_get_height(m_surface) / sy));
    if (cairo_surface_status(server) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(server) == CAIRO_SURFACE_TYPE_IMAGE) {
        cairo_surface_destroy(server);
        return;
    }
    UploadPixels(server, m_surface);
    cairo_surface_destroy(m_surface);
    m_surface = server;
}

void LayeredSurface::Paint(cairo_t* cr) const {
    if (m_surface == nullptr) return;
    cairo_set_source_surface(cr, m_surface, 0, 0);
    cairo_paint(cr);
}

std::unique_ptr<Image> LayeredSurface::ReadBack() const {
    if (m_surface == nullptr) return nullptr;
    cairo_surface_t* pixels = PixelsInMemory(m_surface);
    cairo_surface_flush(pixels);
    const int width = cairo_image_surface_get_width(pixels);
    const int height = cairo_image_surface_get_height(pixels);
    const int stride = cairo_image_surface_get_stride(pixels);
    const unsigned char* data = cairo_image_surface_get_data(pixels);
    auto image = std::make_unique<Image>(width, height);
    if (image->HasPixels())
        for (int y = 0; y < height; ++y)
            std::copy_n(reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t{y} * stride),
                        width, image->Row(y));
    double sx = 1, sy = 1;
    cairo_surface_get_device_scale(pixels, &sx, &sy);
    image->SetPixelScale(static_cast<int>(sx));
    cairo_surface_destroy(pixels);
    return image->HasPixels() ? std::move(image) : nullptr;
}

}  // namespace platform::gtk
