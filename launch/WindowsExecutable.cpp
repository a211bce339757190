#include "launch/WindowsExecutable.h"

#include <cstdint>

#include "platform/ReadOnlyFile.h"

namespace launch {
namespace {

using platform::ReadOnlyFile;

constexpr std::uint64_t kPeOffsetField = 0x3c;
// A PE header lies within the first few kilobytes; further out means a broken file.
constexpr std::uint32_t kPeOffsetLimit = 1u << 20;
constexpr std::uint16_t kMachineI386 = 0x014c;
constexpr std::uint16_t kMachineAmd64 = 0x8664;

std::uint32_t LittleEndian(const unsigned char* p, int bytes) {
    std::uint32_t value = 0;
    // Starts at the highest address: the bytes 4C 01 give 0x01, then 0x01 << 8 | 0x4C = 0x014C.
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
    return value;
}

}  // namespace

bool IsWindowsExecutable(const std::string& path) {
    unsigned char head[2] = {};
    return ReadOnlyFile(path).ReadAt(0, head, sizeof head) && head[0] == 'M' && head[1] == 'Z';
}

PeMachine ReadPeMachine(const std::string& path) {
    const ReadOnlyFile file(path);
    unsigned char mz[2] = {};
    unsigned char offset[4] = {};
    if (!file.ReadAt(0, mz, sizeof mz) || mz[0] != 'M' || mz[1] != 'Z' ||
        !file.ReadAt(kPeOffsetField, offset, sizeof offset))
        return PeMachine::Unknown;
    const std::uint32_t at = LittleEndian(offset, 4);
    unsigned char pe[6] = {};
    // The signature is "PE" and two zero bytes; the two bytes after it hold the machine.
    if (at > kPeOffsetLimit || !file.ReadAt(at, pe, sizeof pe) || pe[0] != 'P' || pe[1] != 'E' ||
        pe[2] != 0 || pe[3] != 0)
        return PeMachine::Unknown;
    switch (LittleEndian(pe + 4, 2)) {
        case kMachineI386:
            return PeMachine::I386;
        case kMachineAmd64:
            return PeMachine::Amd64;
        default:
            return PeMachine::Other;
    }
}

}  // namespace launch
