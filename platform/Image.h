#pragma once
// A decoded picture: the stand-in for the image library's image object. It owns its pixels,
// premultiplied ARGB32: one 32-bit word a pixel in the machine's own order (alpha in the top
// byte), rows packed one after another. An image whose data could not be decoded has no
// pixels, reports why (GetLastStatus), and its width and height read 0.

#include <cstdint>
#include <memory>

namespace platform {

enum class ImageStatus { Ok, InvalidData, OutOfMemory };

class Image {
public:
    // An image that holds nothing, for data that could not be decoded.
    explicit Image(ImageStatus failure) : m_status(failure) {}
    // An image of width x height pixels, their values left to the caller; OutOfMemory (and
    // no pixels) when they cannot be had.
    Image(int pixelWidth, int pixelHeight);
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    ImageStatus GetLastStatus() const { return m_status; }
    // In design units: the pixels divided by the pixel scale.
    int Width() const { return m_width / m_pixelScale; }
    int Height() const { return m_height / m_pixelScale; }
    // Pixels a design unit (2 for artwork drawn at twice the resolution).
    int PixelScale() const { return m_pixelScale; }
    void SetPixelScale(int scale);
    int PixelWidth() const { return m_width; }
    int PixelHeight() const { return m_height; }
    // Null when nothing was decoded. Owned by the image.
    bool HasPixels() const { return m_pixels != nullptr; }
    std::uint32_t* Pixels() { return m_pixels.get(); }
    const std::uint32_t* Pixels() const { return m_pixels.get(); }
    std::uint32_t* Row(int y) { return m_pixels.get() + static_cast<std::ptrdiff_t>(y) * m_width; }
    const std::uint32_t* Row(int y) const {
        return m_pixels.get() + static_cast<std::ptrdiff_t>(y) * m_width;
    }
    std::uint32_t PixelAt(int x, int y) const { return Row(y)[x]; }
    // A copy of the pixels at the same pixel scale; null when there are none or no memory.
    std::unique_ptr<Image> Copy() const;
    // The pixels' block, for what draws from them and may outlive the image (a drawing
    // source made from it): they stay as long as any holder does.
    std::shared_ptr<std::uint32_t[]> SharedPixels() const { return m_pixels; }

private:
    std::shared_ptr<std::uint32_t[]> m_pixels;
    int m_width = 0;
    int m_height = 0;
    int m_pixelScale = 1;
    ImageStatus m_status = ImageStatus::Ok;
};

}  // namespace platform
