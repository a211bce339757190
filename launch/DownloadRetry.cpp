#include "launch/DownloadRetry.h"

namespace launch {

bool IsRetryable(TransferError error) {
    switch (error) {
        case TransferError::TimedOut:         // a stall, or no answer in time
        case TransferError::ConnectionReset:  // the connection broke off
        case TransferError::Truncated:        // closed before the announced length
            return true;
        default:
            return false;
    }
}

}  // namespace launch
