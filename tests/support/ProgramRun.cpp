/*
 * Runs a program as a child process with a chosen environment, directory and set of mounts, and
 * collects its output and exit code. The setters only record what is wanted; Start turns it into a
 * command line, an environment and file actions, so a later change counts from the next Start.
 * WaitForExit is where the child is normally reaped, and it keeps the exit code that Running and
 * the destructor rely on. The launcher script leaves its record in a text file that LauncherCalls
 * parses.
 */
#include "support/ProgramRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "support/Command.h"
#include "support/Environment.h"
#include "support/Files.h"

namespace testsupport {
namespace fs = std::filesystem;

namespace {

// What runs before the program when it needs a mount namespace of its own: unshare, and
// a shell that lays the bind mounts (files over files, a directory made read-only) and
// execs the rest, so the pid started is the program's own. Empty when nothing is mounted.
std::vector<std::string> MountPrefix(const std::vector<std::pair<std::string, std::string>>& binds,
                                     const std::string& readOnlyDir) {
    if (binds.empty() && readOnlyDir.empty()) return {};
    std::vector<std::string> params;
    // Paths travel as positional parameters and the script names only "$1", "$2", so spaces or
    // quotes in a path are not read as shell code. Binding /a over /b gives: mount --bind "$1"
    // "$2" || exit 125; shift 2; exec "$@".
    const auto param = [&params](const std::string& value) {
        params.push_back(value);
        return "\"$" + std::to_string(params.size()) + "\"";
    };
    std::string script;
    for (const auto& [source, target] : binds) {
        const std::string from = param(source);
        script += "mount --bind " + from + " " + param(target) + " || exit 125; ";
    }
    if (!readOnlyDir.empty()) {
        // The bind onto itself comes first because it makes the directory a mount of its own,
        // which the remount can then turn read-only without touching the file system around it.
        const std::string dir = param(readOnlyDir);
        script += "{ mount --bind " + dir + " " + dir + " && mount -o remount,ro,bind " + dir +
                  "; } || exit 125; ";
    }
    script += "shift " + std::to_string(params.size()) + "; exec \"$@\"";
    std::vector<std::string> prefix{"/usr/bin/unshare", "--mount", "--propagation", "private"};
    // Without root, a user namespace that maps the caller to root gives the right to mount. The
    // option goes right after the unshare path.
    if (geteuid() != 0) prefix.insert(prefix.begin() + 1, "--map-root-user");
    // The word "sh" after the script becomes $0, so that the first path is $1.
    prefix.insert(prefix.end(), {"/bin/sh", "-c", script, "sh"});
    prefix.insert(prefix.end(), params.begin(), params.end());
    return prefix;
}

// Whether a process still runs the launcher at `launcher` (its shell's command line names
// it). The program does not wait for the launcher it starts, so a start can still be
// writing its record when the program has ended.
bool LauncherRunning(const fs::path& launcher) {
    std::error_code error;
    for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error))
        if (ReadFile(it->path() / "cmdline").find(launcher.string()) != std::string::npos)
            return true;
    return false;
}

}  // namespace

// m_dir is declared before m_program and m_cwd, so the directory exists when their paths are built
// from it.
ProgramRun::ProgramRun(const fs::path& binary)
    : m_program(m_dir / binary.filename()), m_cwd(m_dir.Path()) {
    fs::copy_file(binary, m_program);
    SetEnv("XDG_DATA_HOME", m_userDirs.DataHome());
    SetEnv("XDG_STATE_HOME", m_userDirs.StateHome());
}

ProgramRun::ProgramRun(const fs::path& binary, InPlace) : m_program(binary), m_cwd(m_dir.Path()) {
    SetEnv("XDG_DATA_HOME", m_userDirs.DataHome());
    SetEnv("XDG_STATE_HOME", m_userDirs.StateHome());
}

bool ProgramRun::ReadOnlyMountSupported(std::string* why) {
    TempDir probe;
    // In there, the directory refuses a new file, to root as well.
    std::vector<std::string> argv = MountPrefix({}, probe.Path().string());
    argv.insert(argv.end(), {"/bin/sh", "-c", "touch \"$0/x\" 2>/dev/null || echo read-only",
                             probe.Path().string()});
    const std::string output = RunCommand(argv).output;
    if (output == "read-only\n") return true;
    *why =
        "a read-only bind mount in a mount namespace of its own is not permitted here "
        "(unshare -m and mount --bind need CAP_SYS_ADMIN): " +
        output;
    return false;
}

ProgramRun::~ProgramRun() {
    // A pid with a stored exit code is already reaped and may belong to another process by now, so
    // it must not be signalled.
    if (m_pid <= 0 || m_exit) return;
    kill(m_pid, SIGTERM);
    if (!WaitForExit(std::chrono::seconds(3))) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

void ProgramRun::PlaceRecordingLauncher() {
    const fs::path launcher = m_dir / "sorvan_vkr_launch.exe";
    // The temporary stream closes at the end of the statement, so the script is complete before it
    // is made executable. A start with the arguments -a and "b c" adds the lines "---", "-a" and
    // "b c".
    std::ofstream(launcher) << "#!/bin/sh\n"
                               "log=\"$(dirname \"$0\")/launched.txt\"\n"
                               "echo --- >> \"$log\"\n"
                               "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$log\"; done\n";
    fs::permissions(launcher, fs::perms::owner_all);
}

std::vector<std::vector<std::string>> ProgramRun::LauncherCalls() const {
    return LauncherCalls(m_dir.Path());
}

std::vector<std::vector<std::string>> ProgramRun::LauncherCalls(const fs::path& dir) const {
    // The wait ends at the deadline even if a launcher still runs; what is recorded by then is
    // returned.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (LauncherRunning(dir / "sorvan_vkr_launch.exe") &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::vector<std::string>> calls;
    std::ifstream in(dir / "launched.txt");
    for (std::string line; std::getline(in, line);) {
        // Each "---" opens a new entry, so a start without arguments gives an empty one. No file
        // gives no entries.
        if (line == "---")
            calls.emplace_back();
        else if (!calls.empty())
            calls.back().push_back(line);
    }
    return calls;
}

void ProgramRun::SetEnv(const std::string& name, std::optional<std::string> value) {
    m_env[name] = std::move(value);
}

void ProgramRun::UseServer(const std::string& hostPort) {
    SetEnv("VARNOSK_PORTAL_HOST", hostPort);
    SetEnv("VARNOSK_CDN_HOST", hostPort);
    // Removes a value inherited from the test's own environment.
    SetEnv("VARNOSK_TRUSTED_HOSTS", std::nullopt);
    SetEnv("LANG", "C.UTF-8");
    SetEnv("WEBKIT_DISABLE_DMABUF_RENDERER", "1");
}

void ProgramRun::BindOver(const fs::path& source, const fs::path& target) {
    m_binds.emplace_back(source.string(), target.string());
}

bool ProgramRun::CanBindOver() {
    const TempDir probe;
    std::ofstream(probe / "file") << "probe\n";
    // Binding a file over itself changes nothing but needs the same rights as a real bind;
    // /bin/true is reached, and 0 returned, only when the mount worked.
    std::vector<std::string> argv =
        MountPrefix({{(probe / "file").string(), (probe / "file").string()}}, {});
    argv.push_back("/bin/true");
    return RunCommand(argv).exitCode == 0;
}

void ProgramRun::Start(const std::vector<std::string>& args) {
    // Forgets the previous run's exit code; otherwise WaitForExit would return it for the new
    // process.
    m_exit.reset();
    ChildEnvironment env(m_env);

    std::vector<std::string> argStrings =
        MountPrefix(m_binds, m_readOnly ? m_dir.Path().string() : std::string());
    argStrings.push_back(m_program.string());
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into argStrings, which must not change from here until the spawn.
    for (std::string& s : argStrings) argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in this order in the child. Descriptor 2 is a copy of 1, so both streams
    // share one file, and O_APPEND keeps the output of earlier runs.
    posix_spawn_file_actions_addchdir_np(&actions, m_cwd.c_str());
    const std::string output = (m_dir / "output.txt").string();
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int rc = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), env.Pointers());
    posix_spawn_file_actions_destroy(&actions);
    // This covers only the first executable. With mounts that is unshare, so a failed mount shows
    // up later as exit code 125.
    if (rc != 0) throw std::runtime_error("cannot start " + m_program.string());
}

bool ProgramRun::Running() {
    return m_pid > 0 && !WaitForExit(std::chrono::milliseconds(0));
}

// waitpid hands out a status only once, so the code is stored and returned on later calls. A zero
// timeout still polls once, which Running uses. A program ended by SIGTERM (15) gives 143.
std::optional<int> ProgramRun::WaitForExit(std::chrono::milliseconds timeout) {
    if (m_exit || m_pid <= 0) return m_exit;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return m_exit;
        }
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string ProgramRun::Output() const {
    return ReadFile(m_dir / "output.txt");
}

}  // namespace testsupport
