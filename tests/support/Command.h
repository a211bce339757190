#pragma once
// Runs a command to its end, as a test step: an argument vector (no shell), its output
// and error text together, and how it ended.

#include <string>
#include <vector>

namespace testsupport {

struct CommandResult {
    int exitCode = -1;  // -1 when it could not be started or was killed
    std::string output;
};

CommandResult RunCommand(const std::vector<std::string>& argv);

}  // namespace testsupport
