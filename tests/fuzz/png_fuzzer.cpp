// The PNG decoder: any bytes give an image or a failure, within the pixel budget, and a
// decoded image is properly premultiplied.

#include <memory>
#include <span>

#include "FuzzCheck.h"
#include "platform/PngImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::unique_ptr<platform::Image> image = platform::DecodePng(std::span(data, size));
    if (image->GetLastStatus() != platform::ImageStatus::Ok) {
        FUZZ_CHECK(!image->HasPixels() && image->Width() == 0 && image->Height() == 0);
        return 0;
    }
    FUZZ_CHECK(image->HasPixels());
    const int width = image->PixelWidth();
    const int height = image->PixelHeight();
    FUZZ_CHECK(std::uint64_t(width) * std::uint64_t(height) <= std::uint64_t{4096} * 4096);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = image->Row(y);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t px = row[x];
            const std::uint32_t a = px >> 24;
            FUZZ_CHECK(((px >> 16) & 0xFF) <= a && ((px >> 8) & 0xFF) <= a && (px & 0xFF) <= a);
        }
    }
    return 0;
}
