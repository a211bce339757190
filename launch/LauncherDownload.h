#pragma once
// Fetching the game launcher when it is not where it is kept: one verified download from
// the content-delivery server, as a job on a thread of its own (DownloadJob.h). This
// prepares the job and says what its end means for the player; whoever runs the windows
// shows the progress and the boxes.

#include <memory>
#include <string>
#include <string_view>

#include "launch/DownloadJob.h"
#include "launch/DownloadRetry.h"
#include "launch/LaunchSettings.h"
#include "launch/Notice.h"
#include "launch/LauncherTransfer.h"
#include "platform/Result.h"

inline constexpr std::u16string_view kDownloadFailureCaption = u"【下载失败】";

// The content-delivery origin + the launcher's path on it.
std::string LauncherDownloadUrl(const std::string& cdnOrigin);

namespace launch {

// A download that did not give a runnable launcher: the box for the player, or an empty
// text where none is due.
using DownloadOutcome = platform::Result<void, Notice>;

// The job that fetches the launcher to path (not started), or the box that says why no
// download may start (no valid VARNOSK_LAUNCHER_SHA256).
platform::Result<std::unique_ptr<LauncherDownloadJob>, Notice> PrepareDownload(
    const LaunchSettings& settings, const std::u16string& path, const TransferLimits& limits,
    const RetryPolicy& policy);

// What a finished job's result means: success when the launcher now lies at its path,
// verified and runnable. A refused answer and the player's own cancel are quiet; every
// other failure (network, file, verification, a full disk) has its box.
DownloadOutcome JudgeDownload(const TransferResult& result);

// True for 64 hexadecimal digits.
bool IsSha256Hex(std::string_view digest);

}  // namespace launch
