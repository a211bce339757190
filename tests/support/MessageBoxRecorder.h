#pragma once
// Replaces the real message box for its lifetime: every box is recorded instead of
// shown, and answered with IDOK. The previous hook comes back when it goes.

#include <vector>

#include "platform/MessageBox.h"

namespace testsupport {

class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<platform::MessageBoxCall>& Calls() const { return m_calls; }
    void Clear() { m_calls.clear(); }

private:
    std::vector<platform::MessageBoxCall> m_calls;
    platform::MessageBoxHook m_previous;
};

}  // namespace testsupport
