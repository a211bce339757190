#pragma once
// The GUI thread's side of a launcher download: starts the job, hands its progress to a
// view a few times a second while the loop runs, and reports once the job has ended. When
// a quit request comes meanwhile, the job is cancelled first: a closing program does not
// wait for a download.

#include <functional>
#include <memory>

#include "launch/DownloadJob.h"
#include "platform/Timer.h"

enum class DownloadWaitEnd {
    Finished,     // the job ended by itself (or by a cancel from the view)
    Interrupted,  // the program is closing, or the watch was ended: the job was cancelled
};

class DownloadWatch {
public:
    // Starts job when it has not started yet. view may be null. ended runs on the GUI
    // loop, after the job's thread is done, once.
    DownloadWatch(launch::LauncherDownloadJob& job, launch::DownloadView* view,
                  std::function<void(DownloadWaitEnd)> ended);
    // Ends a watch still running as Interrupted.
    ~DownloadWatch();
    DownloadWatch(const DownloadWatch&) = delete;
    DownloadWatch& operator=(const DownloadWatch&) = delete;

    // Cancels the job and ends the watch at once (ended runs before this returns).
    void Interrupt();
    bool Running() const { return m_timer != nullptr; }

private:
    void Tick();
    void End(DownloadWaitEnd end);

    launch::LauncherDownloadJob& m_job;
    launch::DownloadView* m_view;
    std::function<void(DownloadWaitEnd)> m_ended;
    std::unique_ptr<platform::Timer> m_timer;
    int m_retried = 0;  // the last attempt whose failure was logged
};
