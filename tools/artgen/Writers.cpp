#include "Writers.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace artgen {

namespace {

[[noreturn]] void Fail(const std::string& path, const char* what) {
    std::fprintf(stderr, "varnosk_artgen: %s: %s\n", path.c_str(), what);
    std::exit(1);
}

// libpng requires that an error handler does not return. Fail exits, which is why WritePng needs
// no setjmp. The error pointer is the path that WritePng handed to png_create_write_struct.
void OnPngError(png_structp png, png_const_charp message) {
    Fail(static_cast<const char*>(png_get_error_ptr(png)), message);
}

// Divides alpha back out, adding a / 2 to round to nearest: c = 64, a = 128 gives (16320 + 64) /
// 128 = 128. With a = 255 the colour comes back unchanged. Expects c <= a, as premultiplied colour
// has; a larger c would overflow the byte.
std::uint8_t Unpremultiply(std::uint32_t c, std::uint32_t a) {
    return a == 0 ? 0 : static_cast<std::uint8_t>((c * 255 + a / 2) / a);
}

// Fully transparent pixels carry no colour, so they may hold any. Runs of identical
// bytes make the inflater copy each byte from the one just written, its slowest case;
// a filler that differs from pixel to pixel but repeats from row to row is copied from
// the row above instead, several times faster.
void TransparentFiller(int x, std::uint8_t* rgb) {
    // Depends on x alone, which makes every row repeat. Column 300 gives 44, 97, 55; the middle
    // byte tells apart columns that lie 256 apart.
    rgb[0] = static_cast<std::uint8_t>(x);
    rgb[1] = static_cast<std::uint8_t>((x >> 8) * 97);
    rgb[2] = static_cast<std::uint8_t>(x * 7 + 3);
}

struct File {
    explicit File(const std::string& path) : f(std::fopen(path.c_str(), "wb")) {
        if (!f) Fail(path, "cannot create the file");
    }
    ~File() {
        if (f) std::fclose(f);
    }
    // Buffered data may reach the disk only in fclose, so its result is checked here, unlike in
    // the destructor. f is cleared because the stream is gone even when fclose fails, and the
    // destructor must not close it twice.
    void Close(const std::string& path) {
        const bool ok = std::fclose(f) == 0;
        f = nullptr;
        if (!ok) Fail(path, "cannot write the file");
    }
    std::FILE* f;
};

}  // namespace

void WritePng(cairo_surface_t* surface, const std::string& path, PngChannels channels,
              PngRows rows) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const std::uint8_t* data = cairo_image_surface_get_data(surface);
    const bool alpha = channels == PngChannels::Rgba;

    File file(path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING,
                                              const_cast<char*>(path.c_str()), OnPngError, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file.f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Unfiltered rows decode several times faster; the large skin is read at every start.
    png_set_filter(png, 0, rows == PngRows::Unfiltered ? PNG_FILTER_NONE : PNG_ALL_FILTERS);
    png_set_compression_level(png, 9);
    png_write_info(png, info);

    const int channelsPerPixel = alpha ? 4 : 3;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w * channelsPerPixel));
    for (int y = 0; y < h; ++y) {
        const auto* px = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t v = px[x];
            // Without an alpha channel, 255 makes Unpremultiply return the stored bytes, so
            // translucent pixels come out as if drawn over black.
            const std::uint32_t a = alpha ? v >> 24 : 255;
            std::uint8_t* out = &row[static_cast<std::size_t>(x * channelsPerPixel)];
            out[0] = Unpremultiply((v >> 16) & 0xFF, a);
            out[1] = Unpremultiply((v >> 8) & 0xFF, a);
            out[2] = Unpremultiply(v & 0xFF, a);
            if (alpha) out[3] = static_cast<std::uint8_t>(a);
            if (alpha && a == 0) TransparentFiller(x, out);
        }
        png_write_row(png, row.data());
    }
    // Writes the closing chunks through file.f, so it must come before Close.
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    file.Close(path);
}

namespace {

// BMP fields are little-endian: the low byte goes first, whatever the host's order.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

void WriteBmp24(cairo_surface_t* surface, const std::string& path) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const std::uint8_t* data = cairo_image_surface_get_data(surface);
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and gets 16, a
    // width of 256 needs 768 and gets no padding.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(w) * 3 + 3) & ~3u;
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(h);

    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, 14 + 40 + imageBytes);  // file size
    Put32(out, 0);                     // reserved
    Put32(out, 14 + 40);               // offset of the pixels
    Put32(out, 40);                    // BITMAPINFOHEADER
    Put32(out, static_cast<std::uint32_t>(w));
    Put32(out, static_cast<std::uint32_t>(h));  // positive: bottom-up
    Put16(out, 1);                              // planes
    Put16(out, 24);                             // bits per pixel
    Put32(out, 0);                              // BI_RGB
    Put32(out, imageBytes);
    Put32(out, 2835);  // 72 dpi
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // The positive height in the header promises the bottom row first, so the surface is read from
    // its last row up.
    for (int y = h - 1; y >= 0; --y) {
        const auto* px = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            // Blue, green, red is the BMP order; the alpha byte is dropped.
            out.push_back(px[x] & 0xFF);
            out.push_back((px[x] >> 8) & 0xFF);
            out.push_back((px[x] >> 16) & 0xFF);
        }
        for (std::uint32_t pad = static_cast<std::uint32_t>(w) * 3; pad < rowBytes; ++pad)
            out.push_back(0);
    }
    File file(path);
    if (std::fwrite(out.data(), 1, out.size(), file.f) != out.size())
        Fail(path, "cannot write the file");
    file.Close(path);
}

}  // namespace artgen

namespace artgen {

void WriteIco(const std::vector<std::string>& pngPaths, const std::string& path) {
    std::vector<std::vector<std::uint8_t>> images;
    for (const std::string& png : pngPaths) {
        std::FILE* in = std::fopen(png.c_str(), "rb");
        if (!in) Fail(png, "cannot read the file");
        std::vector<std::uint8_t> bytes;
        std::uint8_t block[4096];
        for (std::size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;)
            bytes.insert(bytes.end(), block, block + n);
        std::fclose(in);
        // The size is in the header's IHDR chunk: width at 16, height at 20, big-endian.
        if (bytes.size() < 24) Fail(png, "not a PNG file");
        images.push_back(std::move(bytes));
    }
    std::vector<std::uint8_t> out;
    Put16(out, 0);  // reserved
    Put16(out, 1);  // an icon
    Put16(out, static_cast<std::uint32_t>(images.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (const std::vector<std::uint8_t>& image : images) {
        const auto side = [&](int at) {
            const std::uint32_t v = (std::uint32_t{image[at]} << 24) | (image[at + 1] << 16) |
                                    (image[at + 2] << 8) | image[at + 3];
            return v >= 256 ? 0u : v;  // 0 stands for 256
        };
        out.push_back(static_cast<std::uint8_t>(side(16)));
        out.push_back(static_cast<std::uint8_t>(side(20)));
        out.push_back(0);  // no palette
        out.push_back(0);
        Put16(out, 1);   // planes
        Put16(out, 32);  // bits per pixel
        Put32(out, static_cast<std::uint32_t>(image.size()));
        Put32(out, offset);
        offset += static_cast<std::uint32_t>(image.size());
    }
    for (const std::vector<std::uint8_t>& image : images)
        out.insert(out.end(), image.begin(), image.end());
    File file(path);
    if (std::fwrite(out.data(), 1, out.size(), file.f) != out.size())
        Fail(path, "cannot write the file");
    file.Close(path);
}

}  // namespace artgen
