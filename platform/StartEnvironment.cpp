/*
 * Keeps a process-wide list of the values variables had before they were first overridden, and
 * rebuilds the starting environment from it. OverrideEnvironment records the old value and then
 * changes the process; StartEnvironment undoes the recorded changes on a copy of the entries,
 * leaving the process's own variables as they are. The list has no lock, so calls that use it must
 * not overlap.
 */
#include "platform/StartEnvironment.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/EnvironmentVariables.h"

namespace platform {
namespace {

struct Original {
    std::string name;
    std::optional<std::string> value;
};

// The process's own environment is process-wide; so is what it was at the start.
std::vector<Original>& Originals() {
    static std::vector<Original> originals;
    return originals;
}

std::vector<Original>::iterator FindOriginal(std::string_view name) {
    std::vector<Original>& originals = Originals();
    return std::find_if(originals.begin(), originals.end(),
                        [&](const Original& o) { return SameVariableName(o.name, name); });
}

// The '=' must follow the name directly, so "PATHS=x" does not match PATH.
bool HasName(std::string_view entry, std::string_view name) {
    return entry.size() > name.size() && entry[name.size()] == '=' &&
           SameVariableName(entry.substr(0, name.size()), name);
}

}  // namespace

void OverrideEnvironment(const char* name, const char* value) {
    // Recorded before the change and only once: going from 1 to 2 and then to 3 still keeps 1.
    if (FindOriginal(name) == Originals().end()) Originals().push_back({name, VariableValue(name)});
    SetVariable(name, value);
}

void EndOverride(const char* name) {
    const auto original = FindOriginal(name);
    if (original == Originals().end() || original->value) return;
    SetVariable(name, nullptr);
    // With the record gone, a later override records the variable afresh.
    Originals().erase(original);
}

std::vector<std::string> StartEnvironment() {
    std::vector<std::string> entries = ProcessEnvironment();
    for (const Original& o : Originals()) {
        // Removing first leaves out a variable that was unset and keeps one that was set from
        // appearing twice.
        std::erase_if(entries, [&](const std::string& entry) { return HasName(entry, o.name); });
        if (o.value) entries.push_back(o.name + "=" + *o.value);
    }
    return entries;
}

void SetEnvironmentEntry(std::vector<std::string>& entries, std::string_view name,
                         std::string_view value) {
    std::string entry(name);
    entry += '=';
    entry += value;
    for (std::string& e : entries) {
        if (HasName(e, name)) {
            e = std::move(entry);
            return;
        }
    }
    entries.push_back(std::move(entry));
}

// The pointer leads into the entry itself, so it holds only until entries or that string changes.
const char* EnvironmentEntry(const std::vector<std::string>& entries, std::string_view name) {
    for (const std::string& e : entries)
        if (HasName(e, name)) return e.c_str() + name.size() + 1;
    return nullptr;
}

}  // namespace platform
