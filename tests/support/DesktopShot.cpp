/*
 * Runs the screenshot command named in the environment, loads the PNG it writes through cairo and
 * flattens it into a row-by-row pixel vector. An unset or failing command and an unreadable PNG
 * both end in nullopt, so a caller can tell "no picture" from a picture. Keeping a copy is a side
 * step that cannot change the result.
 */
#include "support/DesktopShot.h"

#include <cairo.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "support/TempDir.h"

namespace testsupport {

std::string WaylandCompositor() {
    const char* name = std::getenv("VARNOSK_WAYLAND");
    return name != nullptr ? name : "";
}

std::optional<DesktopShot> TakeDesktopShot(const std::string& name) {
    const char* shot = std::getenv("VARNOSK_SCREEN_SHOT");
    if (shot == nullptr) return std::nullopt;
    const TempDir dir;
    const std::filesystem::path file = dir.Path() / "shot.png";
    const std::string command = std::string("'") + shot + "' '" + file.string() + "'";
    const int status = std::system(command.c_str());
    // WEXITSTATUS means something only for a child that exited by itself, so a failed start (-1)
    // and death by a signal are ruled out first.
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
    // cairo reports a bad PNG through an error surface, not a null pointer, and that surface is
    // still destroyed.
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return std::nullopt;
    }
    // Whatever the PNG's format, read as 32-bit pixels.
    DesktopShot result;
    result.width = cairo_image_surface_get_width(image);
    result.height = cairo_image_surface_get_height(image);
    cairo_surface_t* rgb =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, result.width, result.height);
    cairo_t* cr = cairo_create(rgb);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(rgb);
    const unsigned char* data = cairo_image_surface_get_data(rgb);
    // The stride counts bytes and may exceed width * 4, so rows are found by it.
    const int stride = cairo_image_surface_get_stride(rgb);
    result.pixels.resize(static_cast<std::size_t>(result.width) * result.height);
    for (int y = 0; y < result.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        // RGB24 leaves the top byte undefined; masking turns 0xFF102030 into 0x102030, so equal
        // colours compare equal.
        for (int x = 0; x < result.width; ++x)
            result.pixels[static_cast<std::size_t>(y) * result.width + x] = row[x] & 0xFFFFFF;
    }
    cairo_surface_destroy(rgb);
    cairo_surface_destroy(image);
    // Errors from here on are dropped: the pixels are already read.
    if (const char* keep = std::getenv("VARNOSK_TEST_SHOTS"); keep != nullptr && !name.empty()) {
        std::error_code error;
        std::filesystem::create_directories(keep, error);
        std::filesystem::copy_file(file, std::filesystem::path(keep) / (name + ".png"),
                                   std::filesystem::copy_options::overwrite_existing, error);
    }
    return result;
}

}  // namespace testsupport
