/*
 * Swaps in a hook that captures this and appends to m_calls; nested recorders must end in reverse
 * order of their creation.
 */
#include "support/MessageBoxRecorder.h"

#include <utility>

#include "platform/WinTypes.h"

namespace testsupport {

MessageBoxRecorder::MessageBoxRecorder()
    : m_previous(platform::SetMessageBoxHook([this](const platform::MessageBoxCall& call) {
          m_calls.push_back(call);
          return IDOK;
      })) {}

MessageBoxRecorder::~MessageBoxRecorder() {
    platform::SetMessageBoxHook(std::move(m_previous));
}

}  // namespace testsupport
