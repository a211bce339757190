#include "platform/ExitStatus.h"

#include <sys/wait.h>

namespace platform {

ExitStatus DecodeWaitStatus(int waitStatus) {
    if (WIFSIGNALED(waitStatus)) return {true, WTERMSIG(waitStatus)};
    return {false, WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1};
}

}  // namespace platform
