#include "platform/Process.h"

#include <spawn.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>

#include "platform/MessageLoop.h"
#include "platform/StartupTrace.h"

namespace platform {
namespace {

// posix_spawn's attribute and file-action objects, destroyed with their owner.
class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawnattr_init(&m_attr);
        posix_spawn_file_actions_init(&m_actions);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&m_actions);
        posix_spawnattr_destroy(&m_attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    void Prepare() {
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&m_attr, &none);
        posix_spawnattr_setsigdefault(&m_attr, &all);
        posix_spawnattr_setflags(
            &m_attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        // Our sockets (the X connection, servers) are no business of the child.
        posix_spawn_file_actions_addclosefrom_np(&m_actions, 3);
    }

    const posix_spawnattr_t* Attr() const { return &m_attr; }
    const posix_spawn_file_actions_t* Actions() const { return &m_actions; }

private:
    posix_spawnattr_t m_attr;
    posix_spawn_file_actions_t m_actions;
};

std::vector<char*> Pointers(const std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

bool DirectoryExists(const std::string& program) {
    const auto slash = program.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : program.substr(0, slash + 1);
    struct stat st {};
    return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

unsigned StartErrorCode(int error, const std::string& program) {
    switch (error) {
        case ENOENT:
            return DirectoryExists(program) ? kStartFileNotFound : kStartPathNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return kStartPathNotFound;
        case EACCES:
        case EPERM:
        case ETXTBSY:
        case EISDIR:
            return kStartAccessDenied;
        case ENOEXEC:
        case ELIBBAD:
            return kStartBadFormat;
        default:  // ENOMEM, EAGAIN and whatever else keeps a process from being made
            return kStartOutOfResources;
    }
}

StartResult StartProcess(const std::string& program, const std::vector<std::string>& argv,
                         const std::vector<std::string>& env) {
    const std::vector<char*> args = Pointers(argv);
    const std::vector<char*> envp = Pointers(env);
    SpawnSetup setup;
    setup.Prepare();
    pid_t pid = -1;
    const int rc =
        posix_spawn(&pid, program.c_str(), setup.Actions(), setup.Attr(), args.data(), envp.data());
    if (rc != 0) return {StartErrorCode(rc, program), -1, nullptr};
    TraceMark("process-started");
    auto status = std::make_shared<std::optional<int>>();
    WatchChildExit(pid, [status](int waitStatus) { *status = waitStatus; });
    return {kStartSucceeded, pid, status};
}

unsigned WinExec(const std::string& program, const std::vector<std::string>& argv,
                 const std::vector<std::string>& env) {
    return StartProcess(program, argv, env).code;
}

}  // namespace platform
