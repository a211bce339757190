// testsupport::ScopedEnv with the C runtime's _putenv_s, which also sets the process's
// variable; an empty value removes it there.
#include "support/ScopedEnv.h"

#include <stdlib.h>

namespace testsupport {

ScopedEnv::ScopedEnv(const char* name, const char* value) : m_name(name) {
    if (const char* old = getenv(name)) m_old = old;
    _putenv_s(name, value != nullptr ? value : "");
}

ScopedEnv::~ScopedEnv() {
    _putenv_s(m_name.c_str(), m_old ? m_old->c_str() : "");
}

}  // namespace testsupport
