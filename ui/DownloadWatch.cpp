/*
 * Polls the job on a 100 ms timer and passes snapshots to the view. The timer doubles as the
 * running flag, and both ways out, a finished job and Interrupt, go through End, which stops the
 * timer, waits for the job and then reports.
 */
#include "ui/DownloadWatch.h"

#include "platform/Diagnostics.h"
#include "platform/MessageLoop.h"

namespace {

constexpr std::chrono::milliseconds kTick{100};

}  // namespace

DownloadWatch::DownloadWatch(launch::LauncherDownloadJob& job, launch::DownloadView* view,
                             std::function<void(DownloadWaitEnd)> ended)
    : m_job(job), m_view(view), m_ended(std::move(ended)) {
    m_job.Start();
    if (m_view != nullptr) m_view->ShowProgress(m_job.Snapshot());
    m_timer = std::make_unique<platform::Timer>(kTick, [this] {
        Tick();
        return true;
    });
}

DownloadWatch::~DownloadWatch() {
    // Cleared first, so destroying a running watch cancels the job without calling back.
    m_ended = nullptr;
    Interrupt();
}

void DownloadWatch::Interrupt() {
    if (!Running()) return;
    m_job.Cancel();
    End(DownloadWaitEnd::Interrupted);
}

void DownloadWatch::Tick() {
    if (platform::QuitRequested()) return Interrupt();
    const launch::DownloadSnapshot snapshot = m_job.Snapshot();
    // Many ticks see the same wait; m_retried limits the log to one line per failed attempt.
    if (snapshot.phase == launch::DownloadPhase::WaitingToRetry && snapshot.attempt > m_retried) {
        m_retried = snapshot.attempt;
        platform::Diagnose("download attempt " + std::to_string(snapshot.attempt) + " failed (" +
                           launch::TransferErrorName(snapshot.lastError) + ") at " +
                           std::to_string(snapshot.received) + " bytes; retrying");
    }
    if (m_view != nullptr) m_view->ShowProgress(snapshot);
    if (snapshot.phase == launch::DownloadPhase::Finished) End(DownloadWaitEnd::Finished);
}

void DownloadWatch::End(DownloadWaitEnd end) {
    m_timer.reset();
    m_job.Wait();
    // Moved to a local, so the function outlives the watch if the callback destroys it.
    const std::function<void(DownloadWaitEnd)> ended = std::move(m_ended);
    m_ended = nullptr;
    if (ended) ended(end);
}
