#pragma once
// What the player's own input allows pages. The engine marks a navigation as a user
// gesture for as long as a script runs from the player's click, however many it starts
// then; the player's presses themselves are counted here. One press (of a mouse button
// or a key, on the view) lets the page open one page outside, in the desktop's browser;
// and a top-level navigation that the engine marked as the player's is remembered by its
// address until its answer comes.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

class PlayerGestures {
public:
    static constexpr std::size_t kRecentNavigations = 16;

    void NotePress() { m_outside = true; }
    // Whether one more page may open outside; takes the press's allowance when it may.
    bool TakeOutsidePage();

    // A navigation request with the engine's user-gesture mark (address without fragment).
    void NoteGestureNavigation(std::string_view target);
    // Whether the answer for target belongs to such a navigation; forgets it.
    bool TakeGestureNavigation(std::string_view target);

    // An address the program itself loads (its start address, a reload); the same for
    // its answer.
    void NoteProgramLoad(std::string_view target);
    bool TakeProgramLoad(std::string_view target);
    bool IsProgramLoad(std::string_view target) const;

private:
    bool m_outside = false;
    std::deque<std::string> m_navigations;
    std::deque<std::string> m_programLoads;
};
