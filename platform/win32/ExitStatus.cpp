#include "platform/ExitStatus.h"

namespace platform {

// A process's exit code. One that ended by an unhandled exception (an access violation,
// 0xC0000005) has its NTSTATUS as the code: that is the signal's counterpart here.
ExitStatus DecodeWaitStatus(int waitStatus) {
    const auto code = static_cast<unsigned>(waitStatus);
    if ((code & 0xF0000000u) == 0xC0000000u) return {true, waitStatus};
    return {false, waitStatus};
}

}  // namespace platform
