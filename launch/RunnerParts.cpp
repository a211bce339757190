#include "launch/RunnerParts.h"

#include <filesystem>

#include "launch/WindowsExecutable.h"
#include "platform/ReadOnlyFile.h"

namespace launch {
namespace {

namespace fs = std::filesystem;

enum class ElfClass { None, Bits32, Bits64 };

ElfClass ElfClassOf(const fs::path& file) {
    unsigned char ident[5] = {};
    if (!platform::ReadOnlyFile(file.string()).ReadAt(0, ident, sizeof ident) || ident[0] != 0x7f ||
        ident[1] != 'E' || ident[2] != 'L' || ident[3] != 'F')
        return ElfClass::None;
    return ident[4] == 1 ? ElfClass::Bits32 : ident[4] == 2 ? ElfClass::Bits64 : ElfClass::None;
}

}  // namespace

std::optional<std::u16string> MissingRunnerPart(const LaunchCommand& command) {
    if (command.runner.empty() || command.program.empty()) return std::nullopt;
    std::error_code error;
    const fs::path runner = fs::canonical(command.program, error);
    if (error || runner.filename() != "wine") return std::nullopt;
    const fs::path loaders = runner.parent_path().parent_path() / "lib/wine";
    bool has32 = false, has64 = false;
    for (const char* name : {"wine", "wine64"}) {
        const ElfClass found = ElfClassOf(loaders / name);
        has32 |= found == ElfClass::Bits32;
        has64 |= found == ElfClass::Bits64;
    }
    // Neither loader where Debian puts them: another layout, judged once it runs.
    if (!has32 && !has64) return std::nullopt;
    switch (ReadPeMachine(command.launcherPath)) {
        case PeMachine::I386:
            if (has32) return std::nullopt;
            return u"游戏启动器是 32 位（i386）的 Windows 程序，但 Wine 缺少运行它的 32 位部分"
                   u"（wine32）。请以 root 执行：dpkg --add-architecture i386 && apt-get update "
                   u"&& apt-get install wine32:i386";
        case PeMachine::Amd64:
            if (has64) return std::nullopt;
            return u"游戏启动器是 64 位（amd64）的 Windows 程序，但 Wine 缺少运行它的 64 位部分"
                   u"（wine64）。请以 root 执行：apt-get install wine64";
        default:
            return std::nullopt;
    }
}

}  // namespace launch
