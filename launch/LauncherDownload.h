#pragma once
// Fetching the game launcher when it is not next to the program: one verified download
// from the content-delivery server. The transfer runs on a worker thread while the
// calling (GUI) thread keeps the windows alive and shows the progress window over the
// main window; the call returns when the download has ended.

#include <functional>
#include <string>
#include <string_view>

#include "launch/DownloadRetry.h"
#include "launch/DownloadWait.h"
#include "launch/LauncherTransfer.h"

// "http://" + the content-delivery host + the launcher's path on it.
std::string LauncherDownloadUrl();

// Downloads the launcher to path. True when it was received with status 200, matched
// VARNOSK_LAUNCHER_SHA256 and now lies at path, runnable. A transfer that stalls or
// breaks off is tried again (RetryPolicy). Another status, a cancel by the player and a
// download given up because the program is closing are quiet; every other failure (no
// digest configured, network, file, verification) is shown to the player in a message
// box. Nothing is ever left at path by a failed download.
bool DownloadLauncher(const std::u16string& path);

namespace launch {

// Waits for a download's job while showing its progress (a WaitForDownload with a view).
using DownloadProgress = std::function<DownloadWaitEnd(LauncherDownloadJob& job)>;
// Handed down by the layer that owns the windows, once at start-up. Without it a download
// waits all the same, showing nothing.
void SetDownloadProgress(DownloadProgress show);

// The same with the transfer's limits and the retry policy given.
bool DownloadLauncher(const std::u16string& path, const TransferLimits& limits,
                      const RetryPolicy& policy);

// True for 64 hexadecimal digits.
bool IsSha256Hex(std::string_view digest);

}  // namespace launch
