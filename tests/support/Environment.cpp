/*
 * Merges this process's environment with the changes in a map, so each name occurs once, then
 * flattens it into a null-terminated pointer array.
 */
#include "support/Environment.h"

extern char** environ;

namespace testsupport {

ChildEnvironment::ChildEnvironment(
    const std::map<std::string, std::optional<std::string>>& changes) {
    std::map<std::string, std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [name, value] : changes) {
        if (value)
            env[name] = *value;
        else
            env.erase(name);
    }
    for (const auto& [name, value] : env) m_entries.push_back(name + "=" + value);
    // Pointers are taken only once m_entries is complete, since growing the vector could move the
    // strings.
    for (std::string& s : m_entries) m_pointers.push_back(s.data());
    m_pointers.push_back(nullptr);
}

}  // namespace testsupport
