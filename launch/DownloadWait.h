#pragma once
// The GUI thread's side of a launcher download: a nested run of the message loop that
// keeps every window painting, moving and answering while the job's thread works, and
// hands the job's progress to a view on a timer. It returns once the job has finished.
// When a run that encloses it is ending (the main window is closing, or a quit request
// came), the job is cancelled first: a closing program does not wait for a download.

#include "launch/DownloadJob.h"

namespace launch {

class DownloadView {
public:
    virtual ~DownloadView() = default;
    // The job's latest state, on the GUI thread, a few times a second.
    virtual void ShowProgress(const DownloadSnapshot& snapshot) = 0;
};

enum class DownloadWaitEnd {
    Finished,     // the job ended by itself (or by a cancel from the view)
    Interrupted,  // an enclosing run was ending: the job was cancelled
};

// Starts the job when it has not started yet. view may be null.
DownloadWaitEnd WaitForDownload(LauncherDownloadJob& job, DownloadView* view);

}  // namespace launch
