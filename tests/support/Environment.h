#pragma once
// The environment a child process is started with: this process's own with changes.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// "NAME=value" entries: this process's environment, each change set (a value) or removed
// (no value).
class ChildEnvironment {
public:
    explicit ChildEnvironment(const std::map<std::string, std::optional<std::string>>& changes);
    // The entries as posix_spawn takes them; valid while this object lives.
    char** Pointers() { return m_pointers.data(); }

private:
    std::vector<std::string> m_entries;
    std::vector<char*> m_pointers;
};

}  // namespace testsupport
