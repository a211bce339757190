// The game launcher's file as the launch reads it: any bytes are a Windows executable
// exactly when they begin with "MZ", and name a processor only through a PE header that
// the "MZ" header points to within the file; and before a start through Debian's Wine
// without its 32-bit loader, only a launcher for i386 is refused.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "launch/RunnerParts.h"
#include "launch/WindowsExecutable.h"

namespace {

namespace fs = std::filesystem;

// A Wine laid out as Debian lays it out, with only the 64-bit loader.
const fs::path& Root() {
    static const fs::path root = [] {
        const fs::path dir = FuzzDirectory("pe");
        fs::create_directories(dir / "bin");
        fs::create_directories(dir / "lib/wine");
        std::ofstream(dir / "bin/wine") << "#!/bin/sh\n";
        std::ofstream(dir / "lib/wine/wine64", std::ios::binary) << std::string(
            "\x7f"
            "ELF\x02\x01\x01",
            7);
        return dir;
    }();
    return root;
}

std::uint32_t Le(std::string_view b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = FuzzText(data, size);
    const fs::path launcher = Root() / "sorvan_vkr_launch.exe";
    std::ofstream(launcher, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
    const std::string path = launcher.string();

    const bool mz = bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z';
    FUZZ_CHECK(launch::IsWindowsExecutable(path) == mz);
    const launch::PeMachine machine = launch::ReadPeMachine(path);
    // Where a PE header may lie: named by the "MZ" header, inside the file and its first MiB.
    bool header = false;
    std::uint32_t type = 0;
    if (mz && bytes.size() >= 0x40) {
        const std::uint32_t at = Le(bytes, 0x3c, 4);
        header = at <= (1u << 20) && std::uint64_t{at} + 6 <= bytes.size() &&
                 bytes.substr(at, 4) == std::string_view("PE\0\0", 4);
        if (header) type = Le(bytes, at + 4, 2);
    }
    FUZZ_CHECK((machine == launch::PeMachine::Unknown) == !header);
    FUZZ_CHECK((machine == launch::PeMachine::I386) == (header && type == 0x14c));
    FUZZ_CHECK((machine == launch::PeMachine::Amd64) == (header && type == 0x8664));

    launch::LaunchCommand command;
    command.program = (Root() / "bin/wine").string();
    command.runner = "wine";
    command.launcherPath = path;
    FUZZ_CHECK(launch::MissingRunnerPart(command).has_value() ==
               (machine == launch::PeMachine::I386));
    return 0;
}
