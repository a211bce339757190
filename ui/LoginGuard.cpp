#include "ui/LoginGuard.h"

#include <cstdio>

#include "platform/Diagnostics.h"
#include "platform/MessageLoop.h"

bool LoginGuard::s_inProgress = false;

LoginGuard::LoginGuard(std::string_view road) {
    const char* why = s_inProgress                ? "another login is being handled"
                      : platform::QuitRequested() ? "the program is ending"
                                                  : nullptr;
    if (why != nullptr) {
        platform::Warn("varnosk: %.*s login ignored: %s\n", static_cast<int>(road.size()),
                       road.data(), why);
        return;
    }
    s_inProgress = true;
    m_held = true;
}

LoginGuard::~LoginGuard() {
    if (m_held) s_inProgress = false;
}
