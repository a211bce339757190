#include "launch/GameLaunch.h"

#include <sys/stat.h>

#include "app/LoginApp.h"
#include "launch/LaunchCommand.h"
#include "launch/LauncherDownload.h"
#include "platform/MessageBox.h"
#include "platform/MessageLoop.h"
#include "platform/ModulePath.h"
#include "platform/TextConv.h"
#include "platform/TextLog.h"

namespace {

constexpr unsigned kHighestFailure = 31;
constexpr std::u16string_view kFailureText = u"启动游戏失败，请重新启动！";
constexpr std::u16string_view kFailureCaption = u"【启动失败】";
constexpr std::u16string_view kIncompleteText = u"登录信息不完整，无法启动游戏。请重新登录！";

bool PathFileExists(const std::u16string& path) {
    struct stat st {};
    return stat(platform::WideToNarrow(path).c_str(), &st) == 0;
}

}  // namespace

void ReportIncompleteLogin() {
    platform::MessageBoxW(nullptr, kIncompleteText, kFailureCaption, platform::MB_OK);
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

void SetLaunchArgs(std::u16string_view text) {
    theApp.m_launchArgs = platform::WideToNarrow(text);
}

void StartGameLauncher() {
    StartGameLauncher(GetModuleDir());
}

void StartGameLauncher(const std::u16string& programDir) {
    // Refuse before a download that could never be used.
    if (!launch::HasLaunchParts(launch::LaunchParts(theApp.m_launchArgs))) {
        ReportIncompleteLogin();
        return;
    }
    const std::u16string path = launch::LauncherPath(programDir);
    if (!PathFileExists(path) && !DownloadLauncher(path)) return;
    RunLauncher(platform::NarrowToWide(theApp.m_launchArgs), programDir);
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
    const std::string launcher = platform::WideToNarrow(launch::LauncherPath(programDir));
    const launch::LaunchCommand command = launch::ComposeLaunchCommand(launcher, parts);
    const unsigned result = launch::StartLaunchCommand(command);
    {
        platform::TextLog log(kLaunchLogName);
        log.WriteLine(std::to_string(result));
        log.WriteLine(command.commandLine);
    }
    if (result <= kHighestFailure)
        platform::MessageBoxW(nullptr, kFailureText, kFailureCaption, platform::MB_OK);
    platform::PostQuitMessage(kLaunchQuitCode);
}
