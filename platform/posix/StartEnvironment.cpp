#include "platform/StartEnvironment.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

extern char** environ;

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

bool HasName(std::string_view entry, std::string_view name) {
    return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
           entry[name.size()] == '=';
}

}  // namespace

void OverrideEnvironment(const char* name, const char* value) {
    std::vector<Original>& originals = Originals();
    bool known = false;
    for (const Original& o : originals) known = known || o.name == name;
    if (!known) {
        const char* old = std::getenv(name);
        originals.push_back(
            {name, old != nullptr ? std::optional<std::string>(old) : std::nullopt});
    }
    setenv(name, value, 1);
}

void EndOverride(const char* name) {
    std::vector<Original>& originals = Originals();
    const auto original = std::find_if(originals.begin(), originals.end(),
                                       [&](const Original& o) { return o.name == name; });
    if (original == originals.end() || original->value) return;
    unsetenv(name);
    originals.erase(original);
}

std::vector<std::string> StartEnvironment() {
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e) entries.emplace_back(*e);
    for (const Original& o : Originals()) {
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

const char* EnvironmentEntry(const std::vector<std::string>& entries, std::string_view name) {
    for (const std::string& e : entries)
        if (HasName(e, name)) return e.c_str() + name.size() + 1;
    return nullptr;
}

}  // namespace platform
