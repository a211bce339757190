/*
 * Turns a launcher path and the login's parts into a command, starts it, and reduces the outcome
 * to a code and a cause. ComposeLaunchCommand decides between a direct start and a runner and
 * leaves that choice in the command's runner field. StartLaunchCommand reads the field to decide
 * whether the prefix needs its parent directory and whether the started process is handed back to
 * be watched. JudgeRunner comes last and can still turn a good start into a failure.
 */
#include "launch/LaunchCommand.h"

#include "launch/CommandLine.h"
#include "launch/FileLocations.h"
#include "launch/LaunchFailure.h"
#include "launch/WindowsExecutable.h"
#include "platform/ExitStatus.h"
#include "platform/Process.h"
#include "platform/ProgramSearch.h"
#include "platform/StartEnvironment.h"
#include "platform/UserDirs.h"

namespace launch {
namespace {

bool Succeeded(int waitStatus) {
    return platform::DecodeWaitStatus(waitStatus).Succeeded();
}

}  // namespace

LaunchCommand ComposeLaunchCommand(const std::string& launcherPath,
                                   const std::vector<std::string>& parts,
                                   const std::string& runner) {
    // Only the command line for the log gets the masked parts; the argument vectors need the real
    // ones.
    const std::vector<std::string> masked = MaskSecrets(parts);
    std::vector<std::string> env = platform::StartEnvironment();
    if (runner.empty() || !IsWindowsExecutable(launcherPath))
        return {launcherPath,
                ComposeLaunchArgv(launcherPath, parts),
                ComposeCommandLine(launcherPath, masked),
                launcherPath,
                {},
                std::move(env)};
    // Wine would otherwise fill ~/.wine; a prefix the player chose is theirs to keep.
    if (platform::EnvironmentEntry(env, "WINEPREFIX") == nullptr)
        platform::SetEnvironmentEntry(env, "WINEPREFIX", WinePrefix());
    // A runner that is not there keeps its configured name in the log, which then says
    // what is missing.
    const std::string program = platform::FindProgram(runner).value_or(std::string());
    const std::string& shown = program.empty() ? runner : program;
    return {program,
            ComposeRunnerLaunchArgv(shown, launcherPath, parts),
            ComposeRunnerCommandLine(shown, launcherPath, masked),
            launcherPath,
            runner,
            std::move(env)};
}

LaunchStart StartLaunchCommand(const LaunchCommand& command) {
    if (command.program.empty())
        return {{platform::kStartFileNotFound,
                 StartFailureCause(command, platform::kStartFileNotFound)},
                {}};
    // Wine makes its prefix itself, but only inside a directory that exists.
    const char* prefix = platform::EnvironmentEntry(command.env, "WINEPREFIX");
    // The last test compares text, as WinePrefix() gives a std::string. A different prefix chosen
    // by the player does not match, and no directory is made for it.
    if (!command.runner.empty() && prefix != nullptr && prefix == WinePrefix())
        static_cast<void>(platform::MakePrivateDirectory(DataDir()));
    const platform::StartResult started =
        platform::StartProcess(command.program, command.argv, command.env);
    if (started.code <= platform::kStartHighestFailure)
        return {{started.code, StartFailureCause(command, started.code)}, {}};
    if (!command.runner.empty()) return {{started.code, {}}, started};
    return {{started.code, {}}, {}};
}

LaunchResult JudgeRunner(const LaunchCommand& command, const LaunchStart& start,
                         std::optional<int> waitStatus) {
    // No wait status means the runner has not ended yet, which counts as a good start, as does an
    // end with success.
    if (waitStatus && !Succeeded(*waitStatus))
        return {platform::kStartBadFormat, RunnerFailureCause(command, *waitStatus)};
    return start.result;
}

}  // namespace launch
