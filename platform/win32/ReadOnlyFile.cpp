#include "platform/ReadOnlyFile.h"

#include <windows.h>
// _open_osfhandle: the face keeps a C runtime descriptor, as on every system.
#include <fcntl.h>
#include <io.h>

#include "platform/win32/WidePath.h"
#include "platform/win32/WideText.h"

namespace platform {
namespace {

HANDLE HandleOf(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::string& path) {
    // Others may go on writing, renaming or deleting it; a directory does not open without
    // FILE_FLAG_BACKUP_SEMANTICS, and a device or pipe is turned away by its type.
    HANDLE file = CreateFileW(win32::Wide(win32::WidePath(path)), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return;
    }
    m_fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
    if (m_fd < 0) CloseHandle(file);
}

ReadOnlyFile::~ReadOnlyFile() {
    if (m_fd >= 0) _close(m_fd);
}

bool ReadOnlyFile::ReadAt(std::uint64_t offset, void* out, std::size_t size) const {
    if (m_fd < 0) return false;
    auto* to = static_cast<char*>(out);
    while (size > 0) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        const DWORD piece = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
        DWORD got = 0;
        if (!ReadFile(HandleOf(m_fd), to, piece, &got, &at) || got == 0) return false;
        to += got;
        offset += got;
        size -= got;
    }
    return true;
}

}  // namespace platform
