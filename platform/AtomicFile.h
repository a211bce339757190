#pragma once
// A file that appears under its name only when complete: written under a temporary name
// in the target's directory, flushed to disk, then renamed onto the target. Until then
// the target is untouched, and an unfinished temporary file is removed with its owner.
// Until it is committed, a file may be reopened empty (Open again) or added to. One that
// outlived its owner (a killed program) is removed by a later Open, or taken over by a
// later owner to be added to (AdoptLeftover).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Result.h"

namespace platform {

// Seconds a temporary file must have stood unchanged before it may count as stale.
inline constexpr long kStaleTemporaryAge = 60;

// Removes the temporary files of target that earlier owners left: only names of the
// form ".<file name>.XXXXXX" beside it, regular files of this user, unchanged for
// kStaleTemporaryAge seconds and not locked by a running owner.
void RemoveStaleTemporaries(const std::string& target);

class AtomicFile {
public:
    explicit AtomicFile(std::string target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Each fails with the errno of the failure and what it was doing.
    // Creates a new, empty temporary file; one opened before is removed, and so are stale
    // ones (RemoveStaleTemporaries).
    Result<void> Open();
    // Takes over, to be added to, the largest temporary file of the target that an earlier
    // owner left: a name of the form RemoveStaleTemporaries removes, a regular file of this
    // user, not locked by a running owner, however old. Returns its size; 0 when there was
    // none (then nothing is open). One opened before is removed first.
    std::uint64_t AdoptLeftover();
    Result<void> Write(const void* data, size_t size);
    // Starts writing what was written so far to disk without waiting for it, so that the
    // flush in Commit finds little left to do.
    void StartWriteback();
    // Flushes the data to disk, gives the file mode, renames it onto the target and
    // flushes the directory entry.
    Result<void> Commit(unsigned mode);
    // Closes and removes the temporary file.
    void Discard();

    bool IsOpen() const { return m_fd >= 0; }
    const std::string& Target() const { return m_target; }
    // The directory the file is written in, and how many bytes an unprivileged writer
    // may still put there (nothing when that cannot be told).
    std::string Directory() const;
    std::optional<std::uint64_t> FreeSpace() const;
    const std::string& TempPath() const { return m_tempPath; }

private:
    std::string m_target;
    std::string m_tempPath;
    int m_fd = -1;
};

}  // namespace platform
