/*
 * Reads files back as bytes or lines and hashes strings, reporting no error for an unreadable
 * file.
 */
#include "support/Files.h"

#include <fstream>
#include <sstream>

#include "platform/Sha256.h"

namespace testsupport {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    // A last line without a line feed still counts, and a carriage return stays in the line.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Sha256Hex(const std::string& data) {
    platform::Sha256 sha;
    sha.Update(data.data(), data.size());
    return sha.HexDigest();
}

}  // namespace testsupport
