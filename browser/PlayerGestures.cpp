/*
 * Keeps one allowance for opening a page outside, and two bounded lists of addresses that share
 * the helpers Note and Take.
 */
#include "browser/PlayerGestures.h"

#include <algorithm>

#include "browser/CallbackGate.h"

// The allowance is a flag, not a count: two presses before this call still permit one page.
bool PlayerGestures::TakeOutsidePage() {
    const bool allowed = m_outside;
    m_outside = false;
    return allowed;
}

namespace {

// The seventeenth entry pushes out the oldest.
void Note(std::deque<std::string>& list, std::string_view target) {
    list.emplace_back(WithoutFragment(target));
    if (list.size() > PlayerGestures::kRecentNavigations) list.pop_front();
}

// Erases one match, so an address noted twice can be taken twice.
bool Take(std::deque<std::string>& list, std::string_view target) {
    const auto it = std::find(list.begin(), list.end(), WithoutFragment(target));
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace

void PlayerGestures::NoteGestureNavigation(std::string_view target) {
    Note(m_navigations, target);
}

bool PlayerGestures::TakeGestureNavigation(std::string_view target) {
    return Take(m_navigations, target);
}

void PlayerGestures::NoteProgramLoad(std::string_view target) {
    Note(m_programLoads, target);
}

bool PlayerGestures::TakeProgramLoad(std::string_view target) {
    return Take(m_programLoads, target);
}

// Leaves the entry for a later TakeProgramLoad.
bool PlayerGestures::IsProgramLoad(std::string_view target) const {
    return std::find(m_programLoads.begin(), m_programLoads.end(), WithoutFragment(target)) !=
           m_programLoads.end();
}
