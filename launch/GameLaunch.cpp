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

namespace {

// The path with every separator of this system written as '/': the program's directory and
// the launcher's path are spelt so on every system, the launcher's command line included.
std::u16string Slashed(std::u16string_view path) {
    std::u16string slashed(path);
    for (char16_t& c : slashed)
        if (platform::IsPathSeparator(c)) c = u'/';
    return slashed;
}

}  // namespace

std::u16string ModuleDirOf(std::u16string_view programPath) {
    const std::u16string path = Slashed(programPath);
    const size_t slash = path.rfind(u'/');
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

std::u16string LauncherPath(std::u16string_view programDir) {
    std::u16string path = Slashed(programDir);
    path += u'/';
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
