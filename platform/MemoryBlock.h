#pragma once
// A block of bytes that its holder owns: the stand-in for a movable global memory block
// that an image is read from.

#include <cstdint>
#include <memory>
#include <span>

namespace platform {

class MemoryBlock {
public:
    // A copy of the bytes, or null when the memory cannot be obtained.
    static std::unique_ptr<MemoryBlock> CopyOf(std::span<const std::uint8_t> bytes);

    MemoryBlock(const MemoryBlock&) = delete;
    MemoryBlock& operator=(const MemoryBlock&) = delete;

    std::span<const std::uint8_t> Bytes() const { return {m_data.get(), m_size}; }

private:
    MemoryBlock(std::unique_ptr<std::uint8_t[]> data, std::size_t size)
        : m_data(std::move(data)), m_size(size) {}

    std::unique_ptr<std::uint8_t[]> m_data;
    std::size_t m_size;
};

}  // namespace platform
