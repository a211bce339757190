#pragma once
// The launch core: the login's argument text becomes the game launcher's command line;
// the launcher next to the program is fetched when missing, started, the attempt is
// logged to "mzlog5083_.txt" in the current directory, and the application is asked to
// quit with code 16.

#include <string>
#include <string_view>

#include "launch/CommandLine.h"

inline constexpr std::u16string_view kLauncherFileName = u"sorvan_vkr_launch.exe";
inline constexpr const char* kLaunchLogName = "mzlog5083_.txt";
inline constexpr int kLaunchQuitCode = 16;

// Stores text, in the locale's character set, as theApp.m_launchArgs (replacing it).
void SetLaunchArgs(std::u16string_view text);

// Starts the game launcher with theApp.m_launchArgs: downloads it first when it is not
// next to the program; keeps the application running when the download fails or the
// argument text lacks an id or auth_key part (the player is told and may log in again).
void StartGameLauncher();
// The same with the launcher looked for in programDir instead of the program's directory.
void StartGameLauncher(const std::u16string& programDir);

// Tells the player the login lacks what the launch needs, so they may log in again.
void ReportIncompleteLogin();

// Starts the launcher in the program directory with argText, writes the two log lines,
// shows the failure box when the start failed, and posts the quit request. Text without
// an id and an auth_key part starts nothing: the player is told, the program runs on.
void RunLauncher(std::u16string_view argText);
void RunLauncher(std::u16string_view argText, const std::u16string& programDir);

// The program's directory: forward slashes, no trailing separator.
std::u16string GetModuleDir();

namespace launch {

// The directory part of a program path: the text before its last '/', or empty.
std::u16string ModuleDirOf(std::u16string_view programPath);

// programDir + "/" + the launcher's file name.
std::u16string LauncherPath(std::u16string_view programDir);

}  // namespace launch
