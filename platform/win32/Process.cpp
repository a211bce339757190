#include "platform/Process.h"

#include <windows.h>

#include <cerrno>
#include <memory>
#include <optional>

#include "platform/MessageLoop.h"
#include "platform/TextConv.h"
#include "platform/win32/ErrorNumber.h"
#include "platform/win32/UniqueHandle.h"
#include "platform/win32/WideCommandLine.h"
#include "platform/win32/WidePath.h"
#include "platform/win32/WideText.h"

namespace platform {
namespace {

unsigned StartCodeOf(DWORD error, const std::string& program) {
    switch (error) {
        case ERROR_BAD_EXE_FORMAT:
        case ERROR_BAD_FORMAT:
        case ERROR_EXE_MACHINE_TYPE_MISMATCH:
        case ERROR_EXE_MARKED_INVALID:
        case ERROR_INVALID_EXE_SIGNATURE:
            return kStartBadFormat;
        default:
            return StartErrorCode(win32::ErrnoOf(error), program);
    }
}

// NAME=VALUE entries as CreateProcessW takes them: each ended by a nul, the block by one
// more.
std::u16string EnvironmentBlock(const std::vector<std::string>& env) {
    std::u16string block;
    for (const std::string& entry : env) {
        block += NarrowToWide(entry);
        block += u'\0';
    }
    if (block.empty()) block += u'\0';
    block += u'\0';
    return block;
}

}  // namespace

unsigned StartErrorCode(int error, const std::string& program) {
    switch (error) {
        case ENOENT:
        case ENOTDIR: {
            const DWORD attributes =
                GetFileAttributesW(win32::Wide(win32::WidePath(win32::DirectoryOf(program))));
            const bool dirThere = attributes != INVALID_FILE_ATTRIBUTES &&
                                  (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            return dirThere ? kStartFileNotFound : kStartPathNotFound;
        }
        case EACCES:
            return kStartAccessDenied;
        case ENOEXEC:
            return kStartBadFormat;
        default:
            return kStartOutOfResources;
    }
}

// The program path is given apart from the command line, so no search and no reading of
// the line's first word decides what starts; the words are quoted so that the started
// program's C library splits them back into argv exactly. It inherits no handle of ours.
StartResult StartProcess(const std::string& program, const std::vector<std::string>& argv,
                         const std::vector<std::string>& env) {
    const std::u16string application = win32::WidePath(program);
    std::vector<std::u16string> words;
    words.reserve(argv.size());
    for (const std::string& word : argv) words.push_back(NarrowToWide(word));
    std::u16string commandLine = win32::QuoteCommandLine(words);
    std::u16string environment = EnvironmentBlock(env);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(
            win32::Wide(application), reinterpret_cast<wchar_t*>(commandLine.data()), nullptr,
            nullptr, FALSE,
            CREATE_UNICODE_ENVIRONMENT | CREATE_NEW_PROCESS_GROUP | CREATE_DEFAULT_ERROR_MODE,
            environment.data(), nullptr, &startup, &info))
        return {StartCodeOf(GetLastError(), program), -1, nullptr};
    const win32::KernelHandle thread(info.hThread);
    // The handle keeps the process's id from going to another one while its end is
    // awaited; the status is set on the GUI thread, where it is read.
    struct Watched {
        win32::KernelHandle process;
        std::optional<int> status;
    };
    auto watched = std::make_shared<Watched>(Watched{win32::KernelHandle(info.hProcess), {}});
    const int pid = static_cast<int>(info.dwProcessId);
    WatchChildExit(pid, [watched](int status) {
        watched->status = status;
        watched->process.Reset();
    });
    return {kStartSucceeded, pid,
            std::shared_ptr<const std::optional<int>>(watched, &watched->status)};
}

unsigned WinExec(const std::string& program, const std::vector<std::string>& argv,
                 const std::vector<std::string>& env) {
    return StartProcess(program, argv, env).code;
}

}  // namespace platform
