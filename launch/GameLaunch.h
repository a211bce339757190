#pragma once
// The launch core: the login's argument text becomes the game launcher's command line;
// the launcher (next to the program, or in the player's data directory when the player
// cannot write the program's) is fetched when missing, started, the attempt is logged to
// "mzlog5083_.txt" in the player's state directory, and the application is asked to quit
// with code 16.

#include <string>
#include <string_view>

#include "launch/CommandLine.h"

inline constexpr std::u16string_view kLauncherFileName = u"sorvan_vkr_launch.exe";
inline constexpr const char* kLaunchLogName = "mzlog5083_.txt";
// The code the program ends with after a launch attempt, and after a confirmed close.
inline constexpr int kLaunchQuitCode = 16;
// The box of a start that failed: the game launcher's, or the main window's own.
inline constexpr std::u16string_view kStartFailureText = u"启动游戏失败，请重新启动！";
inline constexpr std::u16string_view kStartFailureCaption = u"【启动失败】";

// Where the launcher argument text lives: theApp.m_launchArgs, handed down by the
// application before the first login. SetLaunchArgs is its only writer, StartGameLauncher
// its only reader; until it is handed down there is no text (nothing is stored, and a
// start finds the login incomplete).
void UseLaunchArgs(std::string& launchArgs);

// Stores text, in the locale's character set, as the launcher argument text (replacing it).
void SetLaunchArgs(std::u16string_view text);

// Starts the game launcher with the launcher argument text: downloads it first when it is not
// where it is kept (launch::LauncherDir); keeps the application running when the download
// fails or the argument text lacks an id or auth_key part (the player is told and may log in
// again).
void StartGameLauncher();
// The same with programDir taking the program's directory's place.
void StartGameLauncher(const std::u16string& programDir);

// Tells the player the login lacks what the launch needs, so they may log in again.
void ReportIncompleteLogin();

// Starts the launcher with argText, writes the two log lines, shows the failure box
// (with the cause on its second line) when the start failed, and posts the quit request. Text
// without an id and an auth_key part starts nothing: the player is told, the program runs on.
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
