#include "launch/LaunchCommand.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "launch/CommandLine.h"
#include "platform/Process.h"
#include "platform/ProgramSearch.h"
#include "settings/Settings.h"

namespace launch {

bool IsWindowsExecutable(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    char head[2] = {};
    ssize_t got = 0;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        do {
            got = pread(fd, head, sizeof head, 0);
        } while (got < 0 && errno == EINTR);
    }
    close(fd);
    return got == 2 && head[0] == 'M' && head[1] == 'Z';
}

LaunchCommand ComposeLaunchCommand(const std::string& launcherPath,
                                   const std::vector<std::string>& parts) {
    const std::vector<std::string> masked = MaskSecrets(parts);
    const std::string runner = settings::LaunchRunner();
    if (runner.empty() || !IsWindowsExecutable(launcherPath))
        return {launcherPath, ComposeLaunchArgv(launcherPath, parts),
                ComposeCommandLine(launcherPath, masked)};
    // A runner that is not there keeps its configured name in the log, which then says
    // what is missing.
    const std::string program = platform::FindProgram(runner).value_or(std::string());
    const std::string& shown = program.empty() ? runner : program;
    return {program, ComposeRunnerLaunchArgv(shown, launcherPath, parts),
            ComposeRunnerCommandLine(shown, launcherPath, masked)};
}

unsigned StartLaunchCommand(const LaunchCommand& command) {
    if (command.program.empty()) {
        std::fprintf(stderr,
                     "varnosk: the game launcher is a Windows program and its runner \"%s\" "
                     "was not found on PATH (see VARNOSK_LAUNCH_RUNNER)\n",
                     command.argv.front().c_str());
        return platform::kStartFileNotFound;
    }
    return platform::WinExec(command.program, command.argv);
}

}  // namespace launch
