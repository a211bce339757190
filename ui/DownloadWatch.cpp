#include "ui/DownloadWatch.h"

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
    if (m_view != nullptr) m_view->ShowProgress(snapshot);
    if (snapshot.phase == launch::DownloadPhase::Finished) End(DownloadWaitEnd::Finished);
}

void DownloadWatch::End(DownloadWaitEnd end) {
    m_timer.reset();
    m_job.Wait();
    const std::function<void(DownloadWaitEnd)> ended = std::move(m_ended);
    m_ended = nullptr;
    if (ended) ended(end);
}
