#pragma once
// A launcher download on a worker thread of its own: the transfer, tried again after a
// pause when it stalls or breaks off, while the GUI thread reads how far it has come
// (Snapshot) and may cancel it at any moment. The attempts share one transfer, so an
// attempt after a break asks only for the rest of the body; its temporary file goes when
// the job ends, so nothing of a failed or cancelled job is left behind.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "launch/DownloadRetry.h"
#include "launch/LauncherTransfer.h"

namespace launch {

enum class DownloadPhase {
    Connecting,      // an attempt has begun, no byte of the body yet
    Receiving,       // the body is arriving
    WaitingToRetry,  // the last attempt failed and the next one waits for the pause
    Finished,        // Wait returns at once
};

struct DownloadSnapshot {
    DownloadPhase phase = DownloadPhase::Connecting;
    std::uint64_t received = 0;                     // of the body, kept bytes included
    std::uint64_t total = 0;                        // announced by the server; 0 while unknown
    int attempt = 1;                                // 1 for the first try
    int retries = 0;                                // how many attempts may follow the first
    TransferError lastError = TransferError::None;  // why the last attempt failed
    std::chrono::steady_clock::time_point retryAt;  // while WaitingToRetry
    bool cancelling = false;
};

// Where a job's progress is shown while it runs (the progress window).
class DownloadView {
public:
    virtual ~DownloadView() = default;
    // The job's latest state, on the GUI thread, a few times a second.
    virtual void ShowProgress(const DownloadSnapshot& snapshot) = 0;
};

class LauncherDownloadJob : private TransferObserver {
public:
    LauncherDownloadJob(std::string url, std::string targetPath, std::string expectedSha256,
                        TransferLimits limits = {}, RetryPolicy policy = {});
    // Cancels a job still running and waits for its thread.
    ~LauncherDownloadJob() override;
    LauncherDownloadJob(const LauncherDownloadJob&) = delete;
    LauncherDownloadJob& operator=(const LauncherDownloadJob&) = delete;

    void Start();
    // Stops the running attempt, or the pause before the next; safe from any thread.
    void Cancel();
    bool Finished() const;
    DownloadSnapshot Snapshot() const;
    // Waits for the thread; the outcome of the last attempt (Cancelled after Cancel).
    TransferResult Wait();

private:
    void Work();
    // Runs one attempt; nothing when cancelled before it could begin.
    std::optional<TransferResult> RunAttempt(int attempt);
    // Waits out the pause after a failed attempt; false when cancelled meanwhile.
    bool PauseBefore(TransferError cause);
    void OnProgress(std::uint64_t received, std::uint64_t total) override;

    const std::string m_url;
    const std::string m_target;
    const std::string m_sha256;
    const TransferLimits m_limits;
    const RetryPolicy m_policy;

    mutable std::mutex m_mutex;
    std::condition_variable m_cancelledSignal;
    DownloadSnapshot m_snapshot;
    std::uint64_t m_attemptFrom = 0;  // bytes kept when the running attempt began
    bool m_cancelled = false;
    std::unique_ptr<LauncherTransfer> m_transfer;  // while the job runs
    TransferResult m_result;
    std::thread m_thread;
};

}  // namespace launch
