// The image layer's start-up: the PNG decoder is the same everywhere, the drawing library
// the backend's.

#include "platform/ImageLayer.h"

#include <png.h>

namespace platform {
namespace {

constexpr std::uintptr_t kToken = 1;

bool DecoderUsable() {
    // libpng refuses (returns null) when the library present does not match the headers.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    const bool ok = info != nullptr;
    // Also run when the info struct could not be made, since the read struct exists by then.
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

}  // namespace

ImageLayerStatus StartImageLayer(std::uintptr_t* token) {
    if (token != nullptr) *token = 0;
    if (!DecoderUsable()) return ImageLayerStatus::DecoderUnavailable;
    if (!ImageDrawingUsable()) return ImageLayerStatus::DrawingUnavailable;
    if (token != nullptr) *token = kToken;
    return ImageLayerStatus::Ok;
}

}  // namespace platform
