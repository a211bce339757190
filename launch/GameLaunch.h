#pragma once
// The launch core: the login's argument text, in the launcher's narrow text, becomes the
// game launcher's command line; the launcher (next to the program, or in the player's
// data directory when the player cannot write the program's) is fetched when missing,
// started, and the attempt is logged to "mzlog5083_.txt" in the player's state directory.
// Each step here says what happened; the login flow runs them in order, shows the boxes
// and asks the application to quit with code 16.

#include <string>
#include <string_view>
#include <vector>

#include "launch/CommandLine.h"
#include "launch/LaunchCommand.h"
#include "launch/LaunchSettings.h"
#include "launch/Notice.h"
#include "platform/Result.h"

inline constexpr std::u16string_view kLauncherFileName = u"sorvan_vkr_launch.exe";
inline constexpr const char* kLaunchLogName = "mzlog5083_.txt";
// The code the program ends with after a launch attempt, and after a confirmed close.
inline constexpr int kLaunchQuitCode = 16;
// The box of a start that failed: the game launcher's, or the main window's own.
inline constexpr std::u16string_view kStartFailureText = u"启动游戏失败，请重新启动！";
inline constexpr std::u16string_view kStartFailureCaption = u"【启动失败】";
inline constexpr std::u16string_view kIncompleteLoginText =
    u"登录信息不完整，无法启动游戏。请重新登录！";

// The program's directory: forward slashes (a Windows backslash becomes one), no trailing one.
std::u16string GetModuleDir();

namespace launch {

// The directory part of a program path, its separators (platform::IsPathSeparator) written
// as '/': the text before the last one, or empty.
std::u16string ModuleDirOf(std::u16string_view programPath);

// programDir in forward slashes, '/' and the launcher's file name.
std::u16string LauncherPath(std::u16string_view programDir);

// The box of a login that lacks what the launch needs, so that the player may log in again.
Notice IncompleteLogin();

// What a launch starts from.
struct LaunchPlan {
    std::vector<std::string> parts;  // of the argument text: an id and an auth_key at least
    std::u16string launcherDir;      // where the launcher is kept (LauncherDir)
    std::u16string launcherPath;
    bool launcherPresent = false;  // else it is downloaded first
};

// The plan for the argument text launchArgs with the program in programDir; the
// incomplete-login box when the text lacks an id or an auth_key part.
platform::Result<LaunchPlan, Notice> PlanLaunch(std::string_view launchArgs,
                                                const std::u16string& programDir);

// Makes the directory a missing launcher is downloaded into (the data directory may not
// be there yet).
void MakeLauncherDir(const LaunchPlan& plan);

// The command that starts the plan's launcher.
LaunchCommand ComposeLaunch(const LaunchPlan& plan, const LaunchSettings& settings);

// Appends the attempt to the launch log: the start result, then the command line.
void LogLaunch(const LaunchCommand& command, const LaunchResult& result);

// The start-failure box, with the cause on its second line, when the launcher did not
// start (a result of 31 or less).
platform::Result<void, Notice> LaunchOutcome(const LaunchResult& result);

}  // namespace launch
