#pragma once
// Fetching the game launcher when it is not next to the program: one verified download
// from the content-delivery server, run on the calling thread.

#include <string>
#include <string_view>

// "http://" + the content-delivery host + the launcher's path on it.
std::string LauncherDownloadUrl();

// Downloads the launcher to path. True when it was received with status 200, matched
// VARNOSK_LAUNCHER_SHA256 and now lies at path, runnable. Another status is quiet; every
// other failure (no digest configured, network, file, verification) is shown to the
// player in a message box. Nothing is ever left at path by a failed download.
bool DownloadLauncher(const std::u16string& path);

namespace launch {

// True for 64 hexadecimal digits.
bool IsSha256Hex(std::string_view digest);

}  // namespace launch
