/*
 * Sets up the scoped directories and reads permission bits.
 */
#include "support/UserDirs.h"

#include <sys/stat.h>

namespace testsupport {

// The base class is built first, so the paths exist when the variables are set.
ScopedUserDirs::ScopedUserDirs()
    : m_data("XDG_DATA_HOME", DataHome().c_str()), m_state("XDG_STATE_HOME", StateHome().c_str()) {}

unsigned PermissionBits(const std::filesystem::path& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace testsupport
