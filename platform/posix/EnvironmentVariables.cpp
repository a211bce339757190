#include "platform/EnvironmentVariables.h"

#include <cstdlib>

extern char** environ;

namespace platform {

bool SameVariableName(std::string_view a, std::string_view b) {
    return a == b;
}

std::optional<std::string> VariableValue(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return value;
}

void SetVariable(const char* name, const char* value) {
    if (value != nullptr)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

std::vector<std::string> ProcessEnvironment() {
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e) entries.emplace_back(*e);
    return entries;
}

}  // namespace platform
