/*
 * Has the import command write the root window to a PNG, creating the directory with its parents
 * first; an empty variable counts as unset.
 */
#include "support/Screenshot.h"

#include <cstdlib>
#include <filesystem>

#include "support/Command.h"

namespace testsupport {

void Screenshot(const std::string& name) {
    const char* dir = std::getenv("VARNOSK_TEST_SHOTS");
    if (dir == nullptr || *dir == '\0') return;
    std::filesystem::create_directories(dir);
    RunCommand(
        {"import", "-window", "root", (std::filesystem::path(dir) / (name + ".png")).string()});
}

}  // namespace testsupport
