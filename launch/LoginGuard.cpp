#include "launch/LoginGuard.h"

#include <cstdio>

#include "app/LoginApp.h"
#include "platform/MessageLoop.h"

namespace launch {

LoginGuard::LoginGuard(std::string_view road) {
    const char* why = theApp.m_bLoginInProgress   ? "another login is being handled"
                      : platform::QuitRequested() ? "the program is ending"
                                                  : nullptr;
    if (why != nullptr) {
        std::fprintf(stderr, "varnosk: %.*s login ignored: %s\n", static_cast<int>(road.size()),
                     road.data(), why);
        return;
    }
    theApp.m_bLoginInProgress = true;
    m_held = true;
}

LoginGuard::~LoginGuard() {
    if (m_held) theApp.m_bLoginInProgress = false;
}

}  // namespace launch
