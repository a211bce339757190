/*
 * Builds an identifier-like case name from free text, character by character.
 */
#include "support/CaseName.h"

namespace testsupport {

std::string CaseNameOf(std::string_view words) {
    std::string name;
    bool wordStart = true;
    for (const char c : words) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit) {
            wordStart = true;
            continue;
        }
        // Only a word's first character is raised; a digit counts as one, so "2nd try" gives
        // "2ndTry".
        name += wordStart && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        wordStart = false;
    }
    return name;
}

}  // namespace testsupport
