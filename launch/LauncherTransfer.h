#pragma once
// One download of the game launcher: an HTTP GET whose 200 body is streamed into a
// temporary file next to the target, flushed to disk, checked against the expected
// SHA-256, given its run bits and renamed onto the target. Anything short of that
// removes the temporary file and leaves the target untouched. The transfer does no GUI
// work; it reports progress through an observer and may run on any thread.

#include <atomic>
#include <cstdint>
#include <string>

namespace launch {

// Limits that keep a bad server from hanging or flooding the program.
struct TransferLimits {
    long connectTimeoutSeconds = 30;
    // The transfer is aborted when fewer than lowSpeedBytes per second arrive for
    // lowSpeedSeconds in a row (a stalled server).
    long lowSpeedBytes = 1;
    long lowSpeedSeconds = 30;
    std::uint64_t maxBytes = std::uint64_t{256} << 20;
    long maxRedirects = 5;
};

enum class TransferError {
    None,
    HttpStatus,  // the final answer was not 200 (httpStatus says which)
    NameNotResolved,
    ConnectFailed,  // refused or unreachable
    TimedOut,       // connect timeout or stalled transfer
    ConnectionReset,
    Truncated,  // the connection closed before the announced length arrived
    TooManyRedirects,
    UnsupportedAddress,  // a malformed address or a redirect to a scheme other than http(s)
    Certificate,         // the server's TLS certificate did not pass verification
    Network,             // any other failure of the HTTP layer
    Empty,               // a 200 answer without a body
    TooLarge,
    DigestMismatch,
    File,  // the file could not be created, written, flushed or renamed
    Cancelled,
};

struct TransferResult {
    TransferError error = TransferError::None;
    long httpStatus = 0;
    int fileError = 0;   // errno, for TransferError::File
    std::string detail;  // the HTTP layer's own description, or the file concerned
    std::uint64_t bytes = 0;
    bool Succeeded() const { return error == TransferError::None; }
};

class TransferObserver {
public:
    virtual ~TransferObserver() = default;
    // Bytes received so far and the announced total (0 while unknown).
    virtual void OnProgress(std::uint64_t received, std::uint64_t total) = 0;
};

class LauncherTransfer {
public:
    LauncherTransfer(std::string url, std::string targetPath, std::string expectedSha256,
                     TransferLimits limits = {});
    LauncherTransfer(const LauncherTransfer&) = delete;
    LauncherTransfer& operator=(const LauncherTransfer&) = delete;

    // Runs the whole transfer on the calling thread.
    TransferResult Run(TransferObserver* observer = nullptr);

    // Asks a running (or the next) Run to stop; safe from any thread.
    void Cancel() { m_cancelled.store(true); }

private:
    std::string m_url;
    std::string m_target;
    std::string m_expectedSha256;
    TransferLimits m_limits;
    std::atomic<bool> m_cancelled{false};
};

}  // namespace launch
