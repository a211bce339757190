#include "launch/GameLaunch.h"

#include <cstdio>

#include "launch/FileLocations.h"
#include "launch/LaunchCommand.h"
#include "launch/LauncherDownload.h"
#include "platform/MessageBox.h"
#include "platform/MessageLoop.h"
#include "platform/ModulePath.h"
#include "platform/PathAccess.h"
#include "platform/Process.h"
#include "platform/TextConv.h"
#include "platform/TextLog.h"
#include "platform/UserDirs.h"

namespace {

constexpr std::u16string_view kIncompleteText = u"登录信息不完整，无法启动游戏。请重新登录！";

// theApp.m_launchArgs, as handed down by UseLaunchArgs.
std::string* g_launchArgs = nullptr;

bool PathFileExists(const std::u16string& path) {
    return platform::PathExists(platform::WideToNarrow(path));
}

// The box keeps its one line of text; the cause follows on a second line, and on
// standard error for whoever started the program from a terminal.
void ReportStartFailure(const std::u16string& cause) {
    std::fprintf(stderr, "varnosk: the game launcher did not start: %s\n",
                 platform::WideToNarrow(cause).c_str());
    std::u16string text(kStartFailureText);
    if (!cause.empty()) text += u"\n" + cause;
    platform::MessageBoxW(nullptr, text, kStartFailureCaption, platform::MB_OK);
}

}  // namespace

void ReportIncompleteLogin() {
    platform::MessageBoxW(nullptr, kIncompleteText, kStartFailureCaption, platform::MB_OK);
}

namespace launch {

std::u16string ModuleDirOf(std::u16string_view programPath) {
    // Backslashes stay: on this system they are ordinary name characters.
    const size_t slash = programPath.rfind(u'/');
    return slash == std::u16string_view::npos ? std::u16string()
                                              : std::u16string(programPath.substr(0, slash));
}

std::u16string LauncherPath(std::u16string_view programDir) {
    std::u16string path(programDir);
    path += u'/';
    path += kLauncherFileName;
    return path;
}

}  // namespace launch

std::u16string GetModuleDir() {
    return launch::ModuleDirOf(platform::GetModuleFileNameW());
}

void UseLaunchArgs(std::string& launchArgs) {
    g_launchArgs = &launchArgs;
}

void SetLaunchArgs(std::u16string_view text) {
    if (g_launchArgs != nullptr) *g_launchArgs = platform::WideToNarrow(text);
}

void StartGameLauncher() {
    StartGameLauncher(GetModuleDir());
}

void StartGameLauncher(const std::u16string& programDir) {
    // Refuse before a download that could never be used.
    const std::string launchArgs = g_launchArgs != nullptr ? *g_launchArgs : std::string();
    if (!launch::HasLaunchParts(launch::LaunchParts(launchArgs))) {
        ReportIncompleteLogin();
        return;
    }
    const std::u16string dir = launch::LauncherDir(programDir);
    const std::u16string path = launch::LauncherPath(dir);
    if (!PathFileExists(path)) {
        // The data directory may not be there yet.
        platform::MakePrivateDirectory(platform::WideToNarrow(dir));
        if (!DownloadLauncher(path)) return;
    }
    RunLauncher(platform::NarrowToWide(launchArgs), programDir);
}

void RunLauncher(std::u16string_view argText) {
    RunLauncher(argText, GetModuleDir());
}

void RunLauncher(std::u16string_view argText, const std::u16string& programDir) {
    const std::vector<std::string> parts = launch::LaunchParts(platform::WideToNarrow(argText));
    if (!launch::HasLaunchParts(parts)) {
        ReportIncompleteLogin();
        return;
    }
    const std::string launcher =
        platform::WideToNarrow(launch::LauncherPath(launch::LauncherDir(programDir)));
    const launch::LaunchCommand command = launch::ComposeLaunchCommand(launcher, parts);
    const launch::LaunchResult result = launch::StartLaunchCommand(command);
    {
        platform::TextLog log(launch::LogFilePath(kLaunchLogName));
        log.WriteLine(std::to_string(result.code));
        log.WriteLine(command.commandLine);
    }
    if (result.code <= platform::kStartHighestFailure) ReportStartFailure(result.cause);
    platform::PostQuitMessage(kLaunchQuitCode);
}
