#pragma once
// Reading back what the program and the test launcher wrote.

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// The whole file, bytes as they are; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
// The file's lines without their line ends; none when it cannot be read.
std::vector<std::string> ReadLines(const std::filesystem::path& path);
// Lower-case hex SHA-256 of data.
std::string Sha256Hex(const std::string& data);

}  // namespace testsupport
