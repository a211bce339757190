#pragma once
// How a started process ended, from the wait status the system reported for it.

namespace platform {

struct ExitStatus {
    bool signalled = false;  // ended by a signal rather than by exiting
    int number = 0;          // the exit code, or the signal
    bool Succeeded() const { return !signalled && number == 0; }
};

ExitStatus DecodeWaitStatus(int waitStatus);

}  // namespace platform
