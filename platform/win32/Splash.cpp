#include "platform/Splash.h"

namespace platform {

// The layered main window shows the whole skin with its first update, and nothing slow
// comes before it on Windows: no picture of its own is needed before it.
Splash::Splash(unsigned id) : m_id(id) {}

Splash::~Splash() = default;

void Splash::Show() {}

}  // namespace platform
