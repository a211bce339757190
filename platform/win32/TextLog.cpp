#include "platform/TextLog.h"

#include <windows.h>
// _open_osfhandle: the face keeps a C runtime descriptor, as on every system.
#include <fcntl.h>
#include <io.h>

#include <optional>
#include <utility>

#include "platform/win32/WidePath.h"
#include "platform/win32/WideText.h"

namespace platform {
namespace {

HANDLE HandleOf(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// Append-only; other writers may append too, and anyone may move the file aside (that
// needs FILE_SHARE_DELETE from every opener).
int OpenLog(const std::string& path) {
    HANDLE file = CreateFileW(win32::Wide(win32::WidePath(path)), FILE_APPEND_DATA,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return -1;
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_APPEND | _O_BINARY);
    if (fd < 0) CloseHandle(file);
    return fd;
}

struct FileIdentity {
    DWORD volume = 0;
    ULONGLONG index = 0;
    ULONGLONG size = 0;
    bool operator==(const FileIdentity& o) const { return volume == o.volume && index == o.index; }
};

std::optional<FileIdentity> IdentityOf(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info)) return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<ULONGLONG>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
                        (static_cast<ULONGLONG>(info.nFileSizeHigh) << 32) | info.nFileSizeLow};
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    HANDLE file = CreateFileW(win32::Wide(win32::WidePath(path)), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    const std::optional<FileIdentity> identity = IdentityOf(file);
    CloseHandle(file);
    return identity;
}

// The whole file's range, as LockFileEx takes it.
bool Lock(HANDLE file) {
    OVERLAPPED at{};
    return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &at);
}

void Unlock(HANDLE file) {
    OVERLAPPED at{};
    UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &at);
}

}  // namespace

TextLog::TextLog(std::string path, std::uint64_t sizeCap)
    : m_path(std::move(path)), m_sizeCap(sizeCap), m_fd(OpenLog(m_path)) {}

TextLog::~TextLog() {
    if (m_fd >= 0) _close(m_fd);
}

bool TextLog::TakeTurn(std::size_t size) {
    for (int turn = 0; turn < 8; ++turn) {
        const bool locked = Lock(HandleOf(m_fd));
        const std::optional<FileIdentity> held = IdentityOf(HandleOf(m_fd));
        if (!held) break;
        // Another writer may have moved the file: then follow it to the new one, and judge
        // that one's size.
        const std::optional<FileIdentity> named = IdentityOf(m_path);
        if (named && *named == *held) {
            if (held->size == 0 || held->size + size <= m_sizeCap) return true;
            MoveFileExW(win32::Wide(win32::WidePath(m_path)),
                        win32::Wide(win32::WidePath(m_path + ".1")), MOVEFILE_REPLACE_EXISTING);
        }
        if (locked) Unlock(HandleOf(m_fd));
        _close(m_fd);
        m_fd = OpenLog(m_path);
        if (m_fd < 0) return false;
    }
    Unlock(HandleOf(m_fd));
    return false;
}

void TextLog::WriteLine(std::string_view line) {
    if (m_fd < 0) return;
    const std::string record = LogRecord(line);
    if (!TakeTurn(record.size())) return;
    const char* p = record.data();
    std::size_t left = record.size();
    while (left > 0) {
        DWORD written = 0;
        // A full disk loses the line, as an unopened log would.
        if (!WriteFile(HandleOf(m_fd), p, static_cast<DWORD>(left), &written, nullptr) ||
            written == 0)
            break;
        p += written;
        left -= written;
    }
    Unlock(HandleOf(m_fd));
}

}  // namespace platform
