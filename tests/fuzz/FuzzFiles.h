#pragma once
// What the targets that work on files share: a directory of the target's own, made once
// for the whole run, and a file's bytes.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A new directory under the system's temporary one, named after the target.
inline std::filesystem::path FuzzDirectory(const char* target) {
    std::string name = (std::filesystem::temp_directory_path() /
                        ("varnosk-fuzz-" + std::string(target) + "-XXXXXX"))
                           .string();
    if (mkdtemp(name.data()) == nullptr) std::abort();
    return name;
}

inline std::string FuzzReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
