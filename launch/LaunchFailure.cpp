/*
 * Words the reason for a failed launcher start for the player. StartFailureCause translates the
 * code of a start call that failed, while RunnerFailureCause explains a runner that started and
 * then ended badly. A command with a runner goes from the first to RunnerStartCause, because the
 * program that failed to start is then the runner and not the launcher.
 */
#include "launch/LaunchFailure.h"

#include "launch/WindowsExecutable.h"
#include "platform/ExitStatus.h"
#include "platform/PathAccess.h"
#include "platform/Process.h"
#include "platform/TextConv.h"

namespace launch {
namespace {

std::u16string Wide(const std::string& text) {
    return platform::NarrowToWide(text);
}

// The text after the last separator, or the whole path when it has none: "/usr/bin/wine" gives
// "wine".
std::u16string BaseName(const std::string& path) {
    size_t start = path.size();
    while (start > 0 && !platform::IsPathSeparator(static_cast<unsigned char>(path[start - 1])))
        --start;
    return Wide(path.substr(start));
}

std::u16string Number(int n) {
    return Wide(std::to_string(n));
}

std::u16string RunnerStartCause(const LaunchCommand& command, unsigned code) {
    // An empty program means the search found nothing, so the configured runner name is shown
    // instead.
    if (command.program.empty() || code == platform::kStartFileNotFound ||
        code == platform::kStartPathNotFound)
        return u"游戏启动器是 Windows 程序，需要 " +
               Wide(command.program.empty() ? command.runner : command.program) +
               u" 才能运行，但系统中找不到它（请安装 Wine，或设置 VARNOSK_LAUNCH_RUNNER）。";
    return u"无法启动运行 Windows 程序的 " + Wide(command.program) + u"（错误代码 " +
           Number(static_cast<int>(code)) + u"）。";
}

}  // namespace

std::u16string StartFailureCause(const LaunchCommand& command, unsigned code) {
    if (!command.runner.empty()) return RunnerStartCause(command, code);
    const std::u16string path = Wide(command.launcherPath);
    switch (code) {
        case platform::kStartFileNotFound:
            return u"找不到游戏启动器文件：" + path + u"。";
        case platform::kStartPathNotFound:
            return u"游戏启动器所在的目录不存在：" + path + u"。";
        case platform::kStartAccessDenied:
            return u"游戏启动器不是可执行的文件（没有执行权限，或不是普通文件）：" + path + u"。";
        case platform::kStartBadFormat:
            // The file is examined again because a Windows program without a runner needs another
            // remedy than a file this system cannot run.
            if (IsWindowsExecutable(command.launcherPath))
                return u"游戏启动器是 Windows 程序，本系统不能直接运行它"
                       u"（VARNOSK_LAUNCH_RUNNER 为空，没有设置 Wine 之类的运行器）。";
            return u"游戏启动器不是本系统能运行的程序：" + path + u"。";
        case platform::kStartOutOfResources:
            return u"系统资源不足，无法启动新的程序。";
        default:
            return u"无法启动游戏启动器（错误代码 " + Number(static_cast<int>(code)) + u"）。";
    }
}

std::u16string RunnerFailureCause(const LaunchCommand& command, int waitStatus) {
    const std::u16string runner = BaseName(command.program);
    // The launcher's processor type is tried first; the wait status is put into words only when
    // the type is neither of these two.
    switch (ReadPeMachine(command.launcherPath)) {
        case PeMachine::I386:
            return runner +
                   u" 无法运行这个 32 位（i386）的游戏启动器：缺少运行 32 位 Windows 程序的部分"
                   u"（Wine 的 wine32）。";
        case PeMachine::Amd64:
            return runner +
                   u" 无法运行这个 64 位（amd64）的游戏启动器：缺少运行 64 位 Windows 程序的部分"
                   u"（Wine 的 wine64）。";
        default:
            break;
    }
    const platform::ExitStatus end = platform::DecodeWaitStatus(waitStatus);
    if (end.signalled)
        return runner + u" 未能运行游戏启动器（被信号 " + Number(end.number) + u" 终止）。";
    return runner + u" 未能运行游戏启动器（退出代码 " + Number(end.number) + u"）。";
}

}  // namespace launch
