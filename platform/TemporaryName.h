#pragma once
// The names AtomicFile gives its temporary files beside the target: ".<file name>." and
// six letters or digits, as mkostemp makes them of ".<file name>.XXXXXX".

#include <string_view>

namespace platform {

inline constexpr std::string_view kTemporaryNameLetters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

constexpr bool IsTemporaryName(std::string_view name, std::string_view prefix) {
    return name.size() == prefix.size() + 6 && name.substr(0, prefix.size()) == prefix &&
           name.substr(prefix.size()).find_first_not_of(kTemporaryNameLetters) ==
               std::string_view::npos;
}

}  // namespace platform
