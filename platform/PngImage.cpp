#include "platform/PngImage.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstring>

namespace platform {

namespace {

// Far above the largest picture (the 1334 x 725 skin): 64 MiB of surface at most.
constexpr std::uint64_t kMaxPixels = std::uint64_t{4096} * 4096;
// Bounds what libpng allocates for one ancillary chunk, inflated text and profiles too.
constexpr png_alloc_size_t kMaxChunkBytes = 8u << 20;

std::uint32_t ReadBigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

// Every chunk announces no more bytes than the data holds, up to IEND: libpng would
// otherwise allocate what a chunk announces before finding the data short.
bool ChunkLengthsFit(std::span<const std::uint8_t> bytes) {
    std::size_t pos = 8;
    while (bytes.size() - pos >= 8) {
        const std::uint32_t length = ReadBigEndian32(bytes.data() + pos);
        const bool end = std::memcmp(bytes.data() + pos + 4, "IEND", 4) == 0;
        if (length > bytes.size() - pos - 8 || bytes.size() - pos - 8 - length < 4) return false;
        if (end) return true;
        pos += 12 + std::size_t{length};
    }
    return true;
}

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

void ReadBytes(png_structp png, png_bytep out, std::size_t count) {
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    if (count > reader->size - reader->pos) png_error(png, "truncated");
    std::memcpy(out, reader->data + reader->pos, count);
    reader->pos += count;
}

void OnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// c * a / 255, rounded to nearest; exact for every 8-bit c and a.
inline std::uint32_t MulDiv255(std::uint32_t c, std::uint32_t a) {
    const std::uint32_t t = c * a + 128;
    return (t + (t >> 8)) >> 8;
}

void PremultiplyRow(std::uint32_t* px, int width) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t v = px[x];
        const std::uint32_t a = v >> 24;
        if (a == 255) continue;
        if (a == 0) {
            px[x] = 0;
            continue;
        }
        px[x] = (a << 24) | (MulDiv255((v >> 16) & 0xFF, a) << 16) |
                (MulDiv255((v >> 8) & 0xFF, a) << 8) | MulDiv255(v & 0xFF, a);
    }
}

// What must survive a longjmp out of Decode lives here, never in Decode's own locals.
struct DecodeState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Reader reader{};
    std::unique_ptr<Image> image;
    ImageStatus failure = ImageStatus::InvalidData;
};

// Sets libpng up to deliver 8-bit BGRA/ARGB rows: 32-bit words in the machine's order.
void RequestNativeArgb(png_structp png, png_infop info) {
    const int colour = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (depth == 16) png_set_scale_16(png);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    const bool hasAlpha =
        (colour & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if constexpr (std::endian::native == std::endian::little) {
        if (!hasAlpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        png_set_bgr(png);
    } else {
        if (!hasAlpha) png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
        png_set_swap_alpha(png);
    }
}

bool Decode(DecodeState* st) {
    if (setjmp(png_jmpbuf(st->png))) return false;
    png_set_read_fn(st->png, &st->reader, ReadBytes);
    // Each chunk's CRC already guards the compressed data; skipping the second checksum
    // over the inflated rows saves a fifth of the decoding time of the large skin.
#ifdef PNG_IGNORE_ADLER32
    png_set_option(st->png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_set_user_limits(st->png, 32767, 32767);  // the largest image surface of a cairo backend
    png_set_chunk_malloc_max(st->png, kMaxChunkBytes);
    png_read_info(st->png, st->info);
    if (std::uint64_t{png_get_image_width(st->png, st->info)} *
            png_get_image_height(st->png, st->info) >
        kMaxPixels) {
        st->failure = ImageStatus::OutOfMemory;
        return false;
    }
    RequestNativeArgb(st->png, st->info);
    const int passes = png_set_interlace_handling(st->png);
    png_read_update_info(st->png, st->info);

    const int width = static_cast<int>(png_get_image_width(st->png, st->info));
    const int height = static_cast<int>(png_get_image_height(st->png, st->info));
    if (png_get_rowbytes(st->png, st->info) != static_cast<std::size_t>(width) * 4) return false;
    st->image = std::make_unique<Image>(width, height);
    if (!st->image->HasPixels()) {
        st->failure = ImageStatus::OutOfMemory;
        return false;
    }
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y) {
            std::uint32_t* row = st->image->Row(y);
            png_read_row(st->png, reinterpret_cast<png_bytep>(row), nullptr);
            // Premultiply while the row is still in the cache; interlaced images only
            // once every pass has filled their rows.
            if (passes == 1) PremultiplyRow(row, width);
        }
    if (passes > 1)
        for (int y = 0; y < height; ++y) PremultiplyRow(st->image->Row(y), width);
    return true;
}

}  // namespace

std::unique_ptr<Image> DecodePng(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0 || !ChunkLengthsFit(bytes))
        return std::make_unique<Image>(ImageStatus::InvalidData);

    DecodeState st;
    st.reader = {bytes.data(), bytes.size(), 0};
    st.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (st.png) st.info = png_create_info_struct(st.png);
    const bool ok = st.info != nullptr && Decode(&st);
    if (!st.info) st.failure = ImageStatus::OutOfMemory;
    png_destroy_read_struct(&st.png, st.info ? &st.info : nullptr, nullptr);
    if (!ok) return std::make_unique<Image>(st.failure);
    return std::move(st.image);
}

}  // namespace platform
