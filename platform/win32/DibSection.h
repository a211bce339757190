#pragma once
// The 32-bit top-down bitmaps that the drawing works with: premultiplied ARGB32 words are
// their BGRA bytes, as AlphaBlend and UpdateLayeredWindow take them; and a memory device
// context that draws from or into one.

#include <windows.h>

#include <cstdint>

#include "platform/Image.h"

namespace platform::win32 {

class DibSection {
public:
    DibSection() = default;
    // Width x height pixels, all 0 (clear); holds nothing when they cannot be had.
    DibSection(int width, int height);
    // A copy of the image's pixels.
    explicit DibSection(const Image& image);
    ~DibSection();
    DibSection(DibSection&& other) noexcept;
    DibSection& operator=(DibSection&& other) noexcept;
    DibSection(const DibSection&) = delete;
    DibSection& operator=(const DibSection&) = delete;

    explicit operator bool() const { return m_bitmap != nullptr; }
    HBITMAP Get() const { return m_bitmap; }
    // The pixels, rows top first; what GDI has drawn once GdiFlush has run.
    std::uint32_t* Pixels() const { return m_bits; }
    SIZE Size() const { return m_size; }

    // The description of such a bitmap, for the calls that take pixels of our own.
    static BITMAPINFO Info(int width, int height);

private:
    HBITMAP m_bitmap = nullptr;
    std::uint32_t* m_bits = nullptr;
    SIZE m_size{};
};

// A memory device context with the bitmap selected into it, for as long as it lives.
class MemoryDc {
public:
    explicit MemoryDc(HBITMAP bitmap);
    ~MemoryDc();
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;

    explicit operator bool() const { return m_dc != nullptr; }
    HDC Get() const { return m_dc; }

private:
    HDC m_dc = nullptr;
    HGDIOBJ m_previous = nullptr;
};

}  // namespace platform::win32
