/*
 * Finds out by a trial run whether bubblewrap can build a sandbox on this system, and switches
 * WebKit's sandbox on if it can. Constructing the probe starts the child without waiting for it;
 * the first call to Problem waits, reaps the child and stores the verdict, where an empty string
 * means success. EnableWebSandbox acts on that verdict, and logs the reason when pages have to run
 * without a sandbox.
 */
#include "browser/WebSandbox.h"
#include "browser/webkit/WebContext.h"
#include "platform/Diagnostics.h"

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// The programs WebKit runs for its sandbox, at the paths it was built with.
constexpr char kBubblewrap[] = "/usr/bin/bwrap";
constexpr char kDbusProxy[] = "/usr/bin/xdg-dbus-proxy";
constexpr auto kProbeTimeout = std::chrono::seconds(3);

// A descriptor closed when it goes out of scope.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) close(fd);
    }
};

// What bubblewrap said on its way out, for the diagnostic.
std::string ReadAll(int fd) {
    // Reading ends at end of file, which needs every write end of the pipe closed. The limit is
    // tested before each append, so the text holds at most 1023 + 256 = 1279 bytes.
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0 && text.size() < 1024;)
        text.append(buffer, static_cast<std::size_t>(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

std::optional<int> WaitWithTimeout(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + kProbeTimeout;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        // A death by signal is reported the way a shell does it: SIGKILL, 9, gives 137.
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (done < 0 || std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(pid, SIGKILL);
    // SIGKILL cannot be ignored, so this wait is short; it reaps the child, which would otherwise
    // stay a zombie.
    waitpid(pid, nullptr, 0);
    return std::nullopt;
}

// The probe asks bubblewrap for what WebKit's web processes get: new uts, pid and
// network namespaces, /proc and /dev of their own, and a seccomp filter (this one
// allows everything), then runs true inside.
std::string StartProbe(int* pid, int* errors) {
    if (access(kBubblewrap, X_OK) != 0) return std::string("no runnable ") + kBubblewrap;
    // The probe does not run this program, so its presence is checked separately.
    if (access(kDbusProxy, X_OK) != 0) return std::string("no runnable ") + kDbusProxy;

    int filterPipe[2];
    int errorPipe[2];
    if (pipe2(filterPipe, O_CLOEXEC) != 0) return "no pipe for the probe";
    Fd filterRead{filterPipe[0]}, filterWrite{filterPipe[1]};
    if (pipe2(errorPipe, O_CLOEXEC) != 0) return "no pipe for the probe";
    Fd errorRead{errorPipe[0]}, errorWrite{errorPipe[1]};
    const sock_filter allowAll = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    // The filter is a single instruction and fits in the pipe's buffer, so this write does not
    // block although no reader has started yet.
    if (write(filterWrite.fd, &allowAll, sizeof allowAll) != sizeof allowAll)
        return "cannot hand the probe its filter";
    // Bubblewrap reads the filter up to end of file, so the write end must be closed. The -1 keeps
    // Fd from closing the same number again, which might belong to another file by then.
    close(filterWrite.fd);
    filterWrite.fd = -1;

    constexpr int kFilterFd = 3;
    std::vector<std::string> args{kBubblewrap,
                                  "--unshare-uts",
                                  "--unshare-pid",
                                  "--unshare-net",
                                  "--die-with-parent",
                                  "--ro-bind",
                                  "/",
                                  "/",
                                  "--proc",
                                  "/proc",
                                  "--dev",
                                  "/dev",
                                  "--seccomp",
                                  std::to_string(kFilterFd),
                                  "--",
                                  "true"};
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    // These pointers lead into the strings of args, which must stay unchanged until the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errorWrite.fd, 2);
    // The copies made by dup2 do not carry close-on-exec, so the child keeps them while the
    // O_CLOEXEC originals disappear at exec.
    posix_spawn_file_actions_adddup2(&actions, filterRead.fd, kFilterFd);
    pid_t child = -1;
    const int rc = posix_spawn(&child, kBubblewrap, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        *pid = -1;
        return std::string("cannot start ") + kBubblewrap;
    }
    *pid = child;
    *errors = errorRead.fd;
    // The caller owns the read end now, so the guard must let go of it.
    errorRead.fd = -1;
    return {};
}

}  // namespace

WebSandboxProbe::WebSandboxProbe() {
    m_problem = StartProbe(&m_pid, &m_errors);
}

WebSandboxProbe::~WebSandboxProbe() {
    // Still positive when Problem was never called; the child is then ended and reaped here.
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_errors >= 0) close(m_errors);
}

const std::string& WebSandboxProbe::Problem() {
    if (m_pid <= 0) return m_problem;
    const std::optional<int> exit = WaitWithTimeout(m_pid);
    // The child has been reaped and its pid may be reused, so the destructor must not signal it.
    // Later calls return the stored verdict.
    m_pid = -1;
    if (!exit)
        m_problem = std::string(kBubblewrap) + " did not finish";
    else if (*exit != 0)
        m_problem = ReadAll(m_errors);
    // Covers a child that failed silently: exit status 1 gives "/usr/bin/bwrap failed with 1".
    if (exit && *exit != 0 && m_problem.empty())
        m_problem = kBubblewrap + std::string(" failed with ") + std::to_string(*exit);
    return m_problem;
}

void EnableWebSandbox(WebSandboxProbe& probe) {
    WebKitWebContext* context = ProgramWebContext();
    if (webkit_web_context_get_sandbox_enabled(context)) return;
    const std::string& problem = probe.Problem();
    if (problem.empty()) {
        // WebKit wants this set before the context starts its first web process.
        webkit_web_context_set_sandbox_enabled(context, TRUE);
        return;
    }
    platform::Warn("varnosk: the web sandbox cannot start here (%s); pages run without it\n",
                   problem.c_str());
}
