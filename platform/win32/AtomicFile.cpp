#include "platform/AtomicFile.h"

#include <windows.h>
// _open_osfhandle: the face keeps a C runtime descriptor, as on every system.
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <random>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/TemporaryName.h"
#include "platform/TextConv.h"
#include "platform/win32/ErrorNumber.h"
#include "platform/win32/UniqueHandle.h"
#include "platform/win32/WidePath.h"
#include "platform/win32/WideText.h"

namespace platform {
namespace {

using win32::DirectoryOf;
using win32::FileNameOf;
using win32::Wide;
using win32::WidePath;

HANDLE HandleOf(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// Seconds since the file was last written.
long long AgeOf(const FILETIME& written) {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& t) {
        return (static_cast<long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return (ticks(now) - ticks(written)) / 10'000'000;
}

// A failure with its errno (in the C library's words) and what was being done.
Result<void> FileFailure(int error, const char* doing, const std::string& path) {
    return Fail(error,
                std::string(doing) + " " + path + ": " + std::generic_category().message(error));
}

}  // namespace

// A running owner holds its file open without sharing deletion, so DeleteFileW fails on
// it: that is the lock a crashed owner no longer holds.
void RemoveStaleTemporaries(const std::string& target) {
    const std::string dir = DirectoryOf(target);
    const std::string prefix = "." + FileNameOf(target) + ".";
    WIN32_FIND_DATAW found{};
    const win32::UniqueHandle<HANDLE, FindClose, win32::InvalidHandle> search(
        FindFirstFileW(Wide(WidePath(dir + "\\" + prefix + "*")), &found));
    if (!search) return;
    do {
        const std::string name = WideToNarrow(win32::FromWide(found.cFileName));
        const DWORD skipped =
            FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
        if (!IsTemporaryName(name, prefix) || (found.dwFileAttributes & skipped) != 0 ||
            AgeOf(found.ftLastWriteTime) < kStaleTemporaryAge)
            continue;
        DeleteFileW(Wide(WidePath(dir + "\\" + name)));
    } while (FindNextFileW(search.Get(), &found));
}

AtomicFile::AtomicFile(std::string target) : m_target(std::move(target)) {}

AtomicFile::~AtomicFile() {
    Discard();
}

Result<void> AtomicFile::Open() {
    Discard();
    RemoveStaleTemporaries(m_target);
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, kTemporaryNameLetters.size() - 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = DirectoryOf(m_target) + "\\." + FileNameOf(m_target) + ".";
        for (int i = 0; i < 6; ++i) name += kTemporaryNameLetters[pick(random)];
        // Readers may look; nobody may delete or rename it while it is ours.
        HANDLE file =
            CreateFileW(Wide(WidePath(name)), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            return FileFailure(win32::LastErrno(), "cannot create a temporary file beside",
                               m_target);
        }
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
        if (fd < 0) {
            CloseHandle(file);
            DeleteFileW(Wide(WidePath(name)));
            return FileFailure(EMFILE, "cannot create a temporary file beside", m_target);
        }
        m_fd = fd;
        m_tempPath = std::move(name);
        return {};
    }
    return FileFailure(EEXIST, "cannot create a temporary file beside", m_target);
}

// As with the stale ones: a running owner holds its file open without sharing writes, so
// opening it for writing fails.
std::uint64_t AtomicFile::AdoptLeftover() {
    Discard();
    const std::string dir = DirectoryOf(m_target);
    const std::string prefix = "." + FileNameOf(m_target) + ".";
    WIN32_FIND_DATAW found{};
    const win32::UniqueHandle<HANDLE, FindClose, win32::InvalidHandle> search(
        FindFirstFileW(Wide(WidePath(dir + "\\" + prefix + "*")), &found));
    if (!search) return 0;
    std::uint64_t size = 0;
    do {
        const std::string name = WideToNarrow(win32::FromWide(found.cFileName));
        const DWORD skipped =
            FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
        const std::uint64_t length =
            (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        if (!IsTemporaryName(name, prefix) || (found.dwFileAttributes & skipped) != 0 ||
            length == 0 || length <= size)
            continue;
        const std::string path = dir + "\\" + name;
        HANDLE file =
            CreateFileW(Wide(WidePath(path)), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) continue;
        const LARGE_INTEGER none{};
        const int fd = SetFilePointerEx(file, none, nullptr, FILE_END)
                           ? _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY)
                           : -1;
        if (fd < 0) {
            CloseHandle(file);
            continue;
        }
        if (m_fd >= 0) _close(m_fd);
        m_fd = fd;
        m_tempPath = path;
        size = length;
    } while (FindNextFileW(search.Get(), &found));
    return size;
}

Result<void> AtomicFile::Write(const void* data, size_t size) {
    if (m_fd < 0) return FileFailure(EBADF, "cannot write", m_tempPath);
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const DWORD piece = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(HandleOf(m_fd), p, piece, &written, nullptr))
            return FileFailure(win32::LastErrno(), "cannot write", m_tempPath);
        p += written;
        size -= written;
    }
    return {};
}

// Windows has no call that starts the write-back without waiting for it; the cache
// manager writes behind by itself, and Commit flushes.
void AtomicFile::StartWriteback() {}

// The mode's run bits have no meaning here: what runs is told by the file's name.
Result<void> AtomicFile::Commit(unsigned) {
    if (m_fd < 0) return FileFailure(EBADF, "cannot put in place", m_target);
    if (!FlushFileBuffers(HandleOf(m_fd)))
        return FileFailure(win32::LastErrno(), "cannot put in place", m_target);
    if (_close(std::exchange(m_fd, -1)) != 0)
        return FileFailure(errno, "cannot put in place", m_target);
    // Write-through: the call returns once the new name is on disk.
    if (!MoveFileExW(Wide(WidePath(m_tempPath)), Wide(WidePath(m_target)),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return FileFailure(win32::LastErrno(), "cannot put in place", m_target);
    m_tempPath.clear();
    return {};
}

std::string AtomicFile::Directory() const {
    return DirectoryOf(m_target);
}

std::optional<std::uint64_t> AtomicFile::FreeSpace() const {
    ULARGE_INTEGER available{};
    if (!GetDiskFreeSpaceExW(Wide(WidePath(Directory())), &available, nullptr, nullptr))
        return std::nullopt;
    return available.QuadPart;
}

void AtomicFile::Discard() {
    if (m_fd >= 0) _close(std::exchange(m_fd, -1));
    if (!m_tempPath.empty()) DeleteFileW(Wide(WidePath(m_tempPath)));
    m_tempPath.clear();
}

}  // namespace platform
