/*
 * Holds the GUI thread in a nested message loop while a download runs; a timer passes snapshots to
 * the view and quits the loop at the end. Both sides share the Wait on WaitForDownload's stack, so
 * the timer has to be removed before that function returns.
 */
#include "launch/DownloadWait.h"

#include <glib.h>

#include "platform/MessageLoop.h"

namespace launch {
namespace {

constexpr guint kTickMs = 100;

struct Wait {
    LauncherDownloadJob& job;
    DownloadView* view;
    platform::ModalLoop loop;
    bool interrupted = false;
};

gboolean OnTick(gpointer data) {
    auto* w = static_cast<Wait*>(data);
    if (w->loop.EnclosingRunEnding()) {
        w->interrupted = true;
        w->loop.Quit();
        // The source stays installed even after Quit, because WaitForDownload removes it by its
        // id.
        return G_SOURCE_CONTINUE;
    }
    const DownloadSnapshot snapshot = w->job.Snapshot();
    if (w->view != nullptr) w->view->ShowProgress(snapshot);
    if (snapshot.phase == DownloadPhase::Finished) w->loop.Quit();
    return G_SOURCE_CONTINUE;
}

}  // namespace

DownloadWaitEnd WaitForDownload(LauncherDownloadJob& job, DownloadView* view) {
    job.Start();
    Wait wait{job, view};
    if (view != nullptr) view->ShowProgress(job.Snapshot());
    const guint timer = g_timeout_add(kTickMs, OnTick, &wait);
    // Run returns false at once while a quit request is pending.
    if (!wait.loop.Run()) wait.interrupted = !job.Finished();
    g_source_remove(timer);
    if (wait.interrupted) job.Cancel();
    job.Wait();
    return wait.interrupted ? DownloadWaitEnd::Interrupted : DownloadWaitEnd::Finished;
}

}  // namespace launch
