/*
 * Copies bytes using allocations that yield null instead of throwing.
 */
#include "platform/MemoryBlock.h"

#include <cstring>
#include <new>

namespace platform {

std::unique_ptr<MemoryBlock> MemoryBlock::CopyOf(std::span<const std::uint8_t> bytes) {
    std::unique_ptr<std::uint8_t[]> data(new (std::nothrow) std::uint8_t[bytes.size()]);
    if (!data) return nullptr;
    // An empty span may hold a null pointer, which memcpy must not receive even for zero bytes.
    if (!bytes.empty()) std::memcpy(data.get(), bytes.data(), bytes.size());
    std::unique_ptr<MemoryBlock> block(new (std::nothrow)
                                           MemoryBlock(std::move(data), bytes.size()));
    return block;
}

}  // namespace platform
