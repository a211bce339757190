#pragma once
// One download of the game launcher: an HTTP GET whose 200 body is streamed into a
// temporary file next to the target, flushed to disk, checked against the expected
// SHA-256, given its run bits and renamed onto the target. Anything short of that leaves
// the target untouched; the temporary file goes with the transfer object. The request goes
// through the proxy the desktop's settings choose for the address (platform::ProxyFor).
// A transfer that broke off keeps what it received: the next Run asks only for the rest
// (Range) and continues when the server sends exactly that (206), or starts over. The
// first Run does the same with the temporary file that a killed program left (ours and
// unlocked: AtomicFile::AdoptLeftover), and starts over once more should the whole then
// fail its digest (the server's file changed meanwhile). The
// transfer does no GUI work; it reports progress through an observer and may run on any
// thread. The system's HTTP client is loaded by the first Run; without it every Run fails
// as Network, with the reason in its detail.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/HttpTransport.h"
#include "platform/Sha256.h"

namespace launch {

// Limits that keep a bad server from hanging or flooding the program.
using TransferLimits = platform::HttpLimits;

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
    NoSpace,  // the target's file system has no room for the announced body, or ran full
    File,     // the file could not be created, written, flushed or renamed
    Cancelled,
};

// The error's name for the diagnostic log: "digest mismatch", "no space"...
const char* TransferErrorName(TransferError error);

struct TransferResult {
    TransferError error = TransferError::None;
    long httpStatus = 0;
    int fileError = 0;   // errno, for TransferError::File
    std::string detail;  // the HTTP layer's own description, or the file or directory concerned
    std::uint64_t bytes = 0;        // received by this Run
    std::uint64_t bytesNeeded = 0;  // for NoSpace: what the rest of the body needs (0: unknown)
    std::uint64_t bytesFree = 0;    // for NoSpace: what the directory had
    bool Succeeded() const { return error == TransferError::None; }
};

class TransferObserver {
public:
    virtual ~TransferObserver() = default;
    // Bytes of the whole body received so far (a resumed transfer counts what it had) and
    // the announced total (0 while unknown).
    virtual void OnProgress(std::uint64_t received, std::uint64_t total) = 0;
};

class LauncherTransfer {
public:
    // Through the system's HTTP client (platform::HttpTransport::System()).
    LauncherTransfer(std::string url, std::string targetPath, std::string expectedSha256,
                     TransferLimits limits = {});
    // Through http, which must outlive the transfer.
    LauncherTransfer(std::string url, std::string targetPath, std::string expectedSha256,
                     TransferLimits limits, platform::HttpTransport& http);
    LauncherTransfer(const LauncherTransfer&) = delete;
    LauncherTransfer& operator=(const LauncherTransfer&) = delete;

    // Runs the transfer on the calling thread. After a Run that broke off, the next one
    // resumes where it ended, when the server allows.
    TransferResult Run(TransferObserver* observer = nullptr);
    // Bytes kept from earlier Runs, which the next one asks the server to skip.
    std::uint64_t Resumable() const { return m_written; }

    // Asks a running (or the next) Run to stop; safe from any thread.
    void Cancel() { m_cancelled.store(true); }

private:
    class Session;
    // One request from offset on (0: the whole body). Nothing when a resumed request was
    // not answered with the rest.
    std::optional<TransferResult> Perform(std::uint64_t offset, TransferObserver* observer);
    // What a finished request came to: an error, or the verified file committed.
    void Judge(const Session& session, const platform::HttpResult& answer, int writeError,
               TransferResult* result);
    // Afterwards: what a request that broke off wrote is kept for the next Run; after any
    // other end nothing is.
    void Settle(const Session& session, TransferResult* result);
    // Forgets the bytes kept so far.
    void StartOver();
    // Takes over a leftover temporary file and hashes what it holds; false when there is
    // none to take.
    bool AdoptLeftover();

    std::string m_url;
    std::string m_expectedSha256;
    TransferLimits m_limits;
    platform::HttpTransport& m_http;
    std::atomic<bool> m_cancelled{false};
    platform::AtomicFile m_file;
    std::unique_ptr<platform::Sha256> m_sha;  // over the m_written bytes of m_file
    std::uint64_t m_written = 0;
    bool m_leftoverLookedFor = false;
    bool m_fromLeftover = false;  // m_file began as a leftover, not yet verified
};

}  // namespace launch
