#include "launch/GameLaunch.h"

#include <cstdio>

#include "launch/FileLocations.h"
#include "platform/Diagnostics.h"
#include "platform/ModulePath.h"
#include "platform/PathAccess.h"
#include "platform/Process.h"
#include "platform/TextConv.h"
#include "platform/TextLog.h"
#include "platform/UserDirs.h"

namespace launch {

std::u16string ModuleDirOf(std::u16string_view programPath) {
    size_t end = programPath.size();
    while (end > 0 && !platform::IsPathSeparator(programPath[end - 1])) --end;
    return end == 0 ? std::u16string() : std::u16string(programPath.substr(0, end - 1));
}

std::u16string LauncherPath(std::u16string_view programDir) {
    std::u16string path(programDir);
    path += static_cast<char16_t>(platform::PathSeparator());
    path += kLauncherFileName;
    return path;
}

Notice IncompleteLogin() {
    return {std::u16string(kIncompleteLoginText), kStartFailureCaption};
}

platform::Result<LaunchPlan, Notice> PlanLaunch(std::string_view launchArgs,
                                                const std::u16string& programDir) {
    LaunchPlan plan;
    plan.parts = LaunchParts(launchArgs);
    if (!HasLaunchParts(plan.parts)) return platform::Fail(IncompleteLogin());
    plan.launcherDir = LauncherDir(programDir);
    plan.launcherPath = LauncherPath(plan.launcherDir);
    plan.launcherPresent = platform::PathExists(platform::WideToNarrow(plan.launcherPath));
    return plan;
}

void MakeLauncherDir(const LaunchPlan& plan) {
    static_cast<void>(platform::MakePrivateDirectory(platform::WideToNarrow(plan.launcherDir)));
}

LaunchCommand ComposeLaunch(const LaunchPlan& plan, const LaunchSettings& settings) {
    return ComposeLaunchCommand(platform::WideToNarrow(plan.launcherPath), plan.parts,
                                settings.runner);
}

void LogLaunch(const LaunchCommand& command, const LaunchResult& result) {
    platform::TextLog log(LogFilePath(kLaunchLogName));
    log.WriteLine(std::to_string(result.code));
    log.WriteLine(command.commandLine);
}

platform::Result<void, Notice> LaunchOutcome(const LaunchResult& result) {
    if (result.code > platform::kStartHighestFailure) return {};
    // The box keeps its one line of text; the cause follows on a second line, and on
    // standard error for whoever started the program from a terminal.
    platform::Warn("varnosk: the game launcher did not start: %s\n",
                   platform::WideToNarrow(result.cause).c_str());
    std::u16string text(kStartFailureText);
    if (!result.cause.empty()) text += u"\n" + result.cause;
    return platform::Fail(Notice{std::move(text), kStartFailureCaption});
}

}  // namespace launch

std::u16string GetModuleDir() {
    return launch::ModuleDirOf(platform::GetModuleFileNameW());
}
