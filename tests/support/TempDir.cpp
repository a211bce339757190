/*
 * Creates a uniquely named directory and deletes it with its contents in the destructor. Deletion
 * uses error codes throughout, so a failure there is ignored instead of thrown out of a
 * destructor.
 */
#include "support/TempDir.h"

#include <glib.h>

#include <stdexcept>
#include <system_error>

namespace testsupport {

TempDir::TempDir() {
    GError* error = nullptr;
    gchar* dir = g_dir_make_tmp("varnosk-test-XXXXXX", &error);
    if (dir == nullptr) {
        std::string message = error != nullptr ? error->message : "unknown error";
        g_clear_error(&error);
        throw std::runtime_error("cannot create a temporary directory: " + message);
    }
    m_path = dir;
    g_free(dir);
}

TempDir::~TempDir() {
    std::error_code ec;
    // Tests may have made parts read-only; give them back before removing.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // The iterator enters a directory only on the next increment, so granting access here lets
        // it descend into one that was closed.
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    }
    // The iterator does not visit the top directory itself.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

}  // namespace testsupport
