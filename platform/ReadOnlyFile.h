#pragma once
// A regular file opened for reading, without waiting on a FIFO or device that bears its
// name; closed with its owner. Anything else (missing, a directory, unreadable) reads
// nothing.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Exactly size bytes at offset, or false.
    bool ReadAt(std::uint64_t offset, void* out, std::size_t size) const;

private:
    int m_fd = -1;
};

}  // namespace platform
