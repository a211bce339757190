#pragma once
// The process's environment variables as the system keeps them, in UTF-8: what the
// backend gives StartEnvironment.cpp, where the rules of overriding are the same everywhere.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Whether two variable names name one variable: exactly alike on POSIX; on Windows, names
// know no ASCII case (Path and PATH are one variable).
bool SameVariableName(std::string_view a, std::string_view b);

// The variable's value, or nullopt when it is unset.
std::optional<std::string> VariableValue(const char* name);

// Sets the variable for this process, or removes it when value is nullptr.
void SetVariable(const char* name, const char* value);

// The process's variables as NAME=VALUE entries.
std::vector<std::string> ProcessEnvironment();

}  // namespace platform
