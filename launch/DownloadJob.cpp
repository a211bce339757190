/*
 * Runs a download with its retries on a worker thread while other threads watch or cancel it.
 * Start launches Work, which creates one transfer and alternates RunAttempt and PauseBefore until
 * success, a final error, spent retries or a cancel. m_mutex guards the snapshot, the cancel flag,
 * the transfer pointer and the result, and is released while an attempt runs.
 */
#include "launch/DownloadJob.h"

namespace launch {

LauncherDownloadJob::LauncherDownloadJob(std::string url, std::string targetPath,
                                         std::string expectedSha256, TransferLimits limits,
                                         RetryPolicy policy)
    : m_url(std::move(url)),
      m_target(std::move(targetPath)),
      m_sha256(std::move(expectedSha256)),
      m_limits(limits),
      m_policy(policy) {
    m_snapshot.retries = policy.retries;
}

LauncherDownloadJob::~LauncherDownloadJob() {
    // Without this the join could last through all remaining attempts and pauses.
    Cancel();
    if (m_thread.joinable()) m_thread.join();
}

void LauncherDownloadJob::Start() {
    if (!m_thread.joinable()) m_thread = std::thread(&LauncherDownloadJob::Work, this);
}

void LauncherDownloadJob::Cancel() {
    std::lock_guard lock(m_mutex);
    // A finished job keeps its outcome, and its snapshot never turns to cancelling afterwards.
    if (m_snapshot.phase == DownloadPhase::Finished) return;
    m_cancelled = true;
    m_snapshot.cancelling = true;
    if (m_transfer) m_transfer->Cancel();
    m_cancelledSignal.notify_all();
}

bool LauncherDownloadJob::Finished() const {
    std::lock_guard lock(m_mutex);
    return m_snapshot.phase == DownloadPhase::Finished;
}

DownloadSnapshot LauncherDownloadJob::Snapshot() const {
    std::lock_guard lock(m_mutex);
    return m_snapshot;
}

TransferResult LauncherDownloadJob::Wait() {
    if (m_thread.joinable()) m_thread.join();
    std::lock_guard lock(m_mutex);
    return m_result;
}

void LauncherDownloadJob::Work() {
    {
        std::lock_guard lock(m_mutex);
        m_transfer = std::make_unique<LauncherTransfer>(m_url, m_target, m_sha256, m_limits);
        // A Cancel that came before this point found no transfer to stop and left only the flag.
        if (m_cancelled) m_transfer->Cancel();
    }
    TransferResult result;
    for (int attempt = 1;; ++attempt) {
        std::optional<TransferResult> tried = RunAttempt(attempt);
        if (!tried) {
            result = TransferResult{};
            result.error = TransferError::Cancelled;
            break;
        }
        result = std::move(*tried);
        // With 2 retries, attempts 1 and 2 may be followed by another, and attempt 3 ends the
        // loop.
        if (result.Succeeded() || !IsRetryable(result.error) || attempt > m_policy.retries) break;
        if (!PauseBefore(result.error)) {
            result = TransferResult{};
            result.error = TransferError::Cancelled;
            break;
        }
    }
    std::lock_guard lock(m_mutex);
    // Reset under the lock, so Cancel cannot reach a transfer that is being destroyed.
    m_transfer.reset();  // with it, what a failed job kept
    m_result = result;
    m_snapshot.phase = DownloadPhase::Finished;
}

std::optional<TransferResult> LauncherDownloadJob::RunAttempt(int attempt) {
    LauncherTransfer* transfer = nullptr;
    {
        std::lock_guard lock(m_mutex);
        if (m_cancelled) return std::nullopt;
        // The bare pointer stays valid after the unlock, because m_transfer is reset on this same
        // thread, after the last attempt.
        transfer = m_transfer.get();
        m_snapshot.phase = DownloadPhase::Connecting;
        m_snapshot.attempt = attempt;
        m_attemptFrom = m_snapshot.received = transfer->Resumable();
        m_snapshot.total = 0;
    }
    // Outside the lock: Cancel reaches the transfer through it meanwhile.
    return transfer->Run(this);
}

bool LauncherDownloadJob::PauseBefore(TransferError cause) {
    std::unique_lock lock(m_mutex);
    m_snapshot.phase = DownloadPhase::WaitingToRetry;
    m_snapshot.lastError = cause;
    m_snapshot.retryAt = std::chrono::steady_clock::now() + m_policy.pause;
    // The wait returns the flag's value: true at once on Cancel, false when the pause has run out.
    return !m_cancelledSignal.wait_until(lock, m_snapshot.retryAt, [this] { return m_cancelled; });
}

void LauncherDownloadJob::OnProgress(std::uint64_t received, std::uint64_t total) {
    std::lock_guard lock(m_mutex);
    m_snapshot.received = received;
    m_snapshot.total = total;
    // Kept bytes do not count as arrival: resuming at 4000, a report of 4000 stays Connecting and
    // 4001 turns it to Receiving.
    if (received > m_attemptFrom && m_snapshot.phase == DownloadPhase::Connecting)
        m_snapshot.phase = DownloadPhase::Receiving;
}

}  // namespace launch
