/*
 * Turns the bytes of a BMP file into an opaque top-down image. ReadLayout checks the headers and
 * the extent of the pixel data once, and DecodeBmp's copy loop relies on that instead of checking
 * bounds itself. LoadBitmap feeds a program resource through the same decoder and turns a failure
 * status into null.
 */
#include "platform/Bitmap.h"

#include <cstdlib>

#include "platform/Resource.h"
#include "platform/Scale.h"

namespace platform {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::uint32_t kBiRgb = 0;

// Does no bounds check: the caller must make sure that at + 1 lies inside the span.
std::uint32_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (b[at + 1] << 8);
}
std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
    return Le16(b, at) | (Le16(b, at + 2) << 16);
}

struct Layout {
    int width = 0, height = 0;  // height > 0
    bool topDown = false;
    int bytesPerPixel = 0;
    std::size_t pixels = 0, stride = 0;
};

// Fills out only once the header fields have passed, and still returns false afterwards if the
// pixel data is cut short, so out counts only on true.
bool ReadLayout(std::span<const std::uint8_t> b, Layout* out) {
    if (b.size() < kFileHeaderSize + kInfoHeaderSize || b[0] != 'B' || b[1] != 'M') return false;
    const std::size_t infoSize = Le32(b, 14);
    const auto width = static_cast<std::int32_t>(Le32(b, 18));
    const auto height = static_cast<std::int32_t>(Le32(b, 22));
    const std::uint32_t planes = Le16(b, 26), bits = Le16(b, 28), compression = Le32(b, 30);
    if (infoSize < kInfoHeaderSize || planes != 1 || compression != kBiRgb) return false;
    if (bits != 24 && bits != 32) return false;
    // The limits also keep std::abs away from INT_MIN and the size arithmetic below small.
    if (width <= 0 || width > 32767 || height == 0 || height < -32767 || height > 32767)
        return false;
    out->width = width;
    out->height = std::abs(height);
    out->topDown = height < 0;
    out->bytesPerPixel = static_cast<int>(bits / 8);
    // Rows are padded to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // words, so 12 bytes.
    out->stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    out->pixels = Le32(b, 10);
    // The last row may come without its padding.
    const std::size_t needed = out->stride * static_cast<std::size_t>(out->height - 1) +
                               static_cast<std::size_t>(width) * out->bytesPerPixel;
    // The offset is compared first because the unsigned subtraction would wrap if it lay past the
    // end.
    return out->pixels <= b.size() && b.size() - out->pixels >= needed;
}

}  // namespace

std::unique_ptr<Image> DecodeBmp(std::span<const std::uint8_t> bytes) {
    Layout layout;
    if (!ReadLayout(bytes, &layout)) return std::make_unique<Image>(ImageStatus::InvalidData);
    auto image = std::make_unique<Image>(layout.width, layout.height);
    if (!image->HasPixels()) return std::make_unique<Image>(ImageStatus::OutOfMemory);
    for (int y = 0; y < layout.height; ++y) {
        // A bottom-up file stores the last row first: with height 3, image row 0 comes from stored
        // row 2.
        const int sourceRow = layout.topDown ? y : layout.height - 1 - y;
        const std::uint8_t* in = bytes.data() + layout.pixels + sourceRow * layout.stride;
        std::uint32_t* out = image->Row(y);
        // Stored order is blue, green, red; the fourth byte of a 32-bit pixel is skipped and alpha
        // is always 255.
        for (int x = 0; x < layout.width; ++x, in += layout.bytesPerPixel)
            out[x] = 0xFF000000u | (in[2] << 16) | (in[1] << 8) | in[0];
    }
    return image;
}

std::unique_ptr<Image> LoadBitmap(unsigned id) {
    const std::optional<ResourceData> resource =
        FindProgramResource(kBitmapResource, id, DesktopScale());
    if (!resource) return nullptr;
    std::unique_ptr<Image> image = DecodeBmp(resource->Bytes());
    if (image->GetLastStatus() != ImageStatus::Ok) return nullptr;
    // Records the scale of the variant that was found, which FindProgramResource chose with the
    // desktop's scale as input.
    image->SetPixelScale(resource->Scale());
    return image;
}

}  // namespace platform
