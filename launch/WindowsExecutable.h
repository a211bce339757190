#pragma once
// What the game launcher's file says about itself: a Windows executable begins with
// "MZ"; its PE header names the processor it was built for, which decides the part of a
// runner such as Wine (32-bit or 64-bit) that can start it.

#include <string>

namespace launch {

// The file at path is a regular file whose first two bytes are "MZ". It is opened once,
// without waiting on a FIFO or device; anything unreadable counts as not Windows, so
// the direct start reports its own error.
bool IsWindowsExecutable(const std::string& path);

enum class PeMachine {
    Unknown,  // no readable PE header
    I386,     // 32-bit x86
    Amd64,    // 64-bit x86
    Other,    // a PE header for another processor (ARM and the like)
};

// The machine field of the PE header that the "MZ" header points to (at offset 0x3c).
PeMachine ReadPeMachine(const std::string& path);

}  // namespace launch
