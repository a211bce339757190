/*
 * Encodes PNG files into a byte vector with libpng. EncodePng passes the spec's header, palette
 * and rows to libpng, whose output Append collects; EncodeRgbaPng first cuts a flat pixel buffer
 * into rows and then takes the same path. The error handler aborts and never returns, so no setjmp
 * recovery is needed.
 */
#include "support/PngWriter.h"

#include <cstdio>
#include <cstdlib>

namespace testsupport {

namespace {

// libpng delivers the file in pieces; the io pointer is the vector given to png_set_write_fn.
void Append(png_structp png, png_bytep data, std::size_t size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// Does nothing, but has to exist: given a null flush function, libpng would fall back to one that
// treats the io pointer as a FILE*.
void Flush(png_structp) {}

// The specs come from the tests themselves; one libpng rejects is a broken test.
[[noreturn]] void OnError(png_structp, png_const_charp message) {
    std::fprintf(stderr, "EncodePng: %s\n", message);
    std::abort();
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const PngSpec& spec) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, Append, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(spec.width),
                 static_cast<png_uint_32>(spec.height), spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty())
        png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
    if (!spec.trans.empty())
        png_set_tRNS(png, info, spec.trans.data(), static_cast<int>(spec.trans.size()), nullptr);
    std::vector<png_bytep> rows;
    // Only pointers are collected, so spec's rows must stay alive until the write is done. libpng
    // reads by the header's sizes, so there must be height rows, each long enough for width,
    // colour type and bit depth.
    for (const auto& row : spec.rows) rows.push_back(const_cast<png_bytep>(row.data()));
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<std::uint8_t> EncodeRgbaPng(int width, int height,
                                        const std::vector<std::uint8_t>& rgba) {
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    for (int y = 0; y < height; ++y) {
        // With width 3, row 2 starts at byte 2 * 3 * 4 = 24 and takes 12 bytes; rgba must hold
        // width * height * 4 bytes.
        const auto begin = rgba.begin() + static_cast<std::ptrdiff_t>(y) * width * 4;
        spec.rows.emplace_back(begin, begin + width * 4);
    }
    return EncodePng(spec);
}

}  // namespace testsupport
