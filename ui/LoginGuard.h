#pragma once
// One login at a time. Handling a login can take long (the launcher may be downloaded,
// boxes may wait for the player), and the windows keep answering meanwhile, so the page
// may hand over a second login (another AppLogin, a code callback in a frame). Starting
// it on top of the first would replace the first one's argument text and start the game
// twice; it is refused instead, with a diagnostic. Both login roads take the guard
// before they touch anything and hold it until they are done.

#include <string_view>

class LoginGuard {
public:
    // Takes the guard unless a login is already being handled or the program is about to
    // end (a quit request is pending); `road` names the login in the diagnostic.
    explicit LoginGuard(std::string_view road);
    ~LoginGuard();
    LoginGuard(const LoginGuard&) = delete;
    LoginGuard& operator=(const LoginGuard&) = delete;

    // Whether this login may go ahead.
    explicit operator bool() const { return m_held; }

private:
    // Set while a guard is held: the program handles one login at a time.
    static bool s_inProgress;
    bool m_held = false;
};
