#pragma once
// Reading back what a test's program wrote: a file's bytes, its lines, a digest.

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// The whole file (empty when it cannot be read).
std::string ReadFile(const std::filesystem::path& path);
// Its lines, without their line feeds.
std::vector<std::string> ReadLines(const std::filesystem::path& path);
// The lower-case hex SHA-256 of data.
std::string Sha256Hex(const std::string& data);

}  // namespace testsupport
