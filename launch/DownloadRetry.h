#pragma once
// When a launcher download is tried again: a transfer that stalled or broke off gets a
// few more attempts after a short pause; an answer of the server (another status, a body
// that fails verification) and a failure on our side are final.

#include <chrono>

#include "launch/LauncherTransfer.h"

namespace launch {

struct RetryPolicy {
    int retries = 3;  // attempts after the first
    std::chrono::milliseconds pause{2000};
};

// Whether a failed attempt is worth another one.
bool IsRetryable(TransferError error);

}  // namespace launch
