// The rules for the temporary files a download leaves beside the launcher, over a
// directory the input fills: names of ours and near misses, regular files, directories,
// links and FIFOs, fresh and old, this user's and another's, held by a running owner or
// not. RemoveStaleTemporaries removes exactly the stale ones of ours and nothing else;
// AdoptLeftover takes the largest non-empty one of ours that no owner holds, whatever its
// age, and nothing else.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "platform/AtomicFile.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Dir() {
    static const fs::path dir = FuzzDirectory("stale");
    return dir;
}

constexpr const char* kNames[] = {
    ".sorvan_vkr_launch.exe.aB3dE9",  ".sorvan_vkr_launch.exe.zzzzzz",
    ".sorvan_vkr_launch.exe.Q1w2E3",  ".sorvan_vkr_launch.exe.abcde",
    ".sorvan_vkr_launch.exe.abc-ef",  "sorvan_vkr_launch.exe.aB3dE9",
    ".sorvan_vkr_launch.exe.aB3dE9x", ".other.exe.aB3dE9",
};

enum class Kind { Regular, Directory, Symlink, Fifo };

struct Entry {
    std::string name;
    Kind kind = Kind::Regular;
    bool old = false;
    bool locked = false;
    bool foreign = false;  // another user's
    std::uintmax_t size = 0;
};

bool OurName(const std::string& name) {
    const std::string prefix = ".sorvan_vkr_launch.exe.";
    if (name.size() != prefix.size() + 6 || name.rfind(prefix, 0) != 0) return false;
    for (char c : name.substr(prefix.size()))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path target = Dir() / "sorvan_vkr_launch.exe";
    for (const auto& e : fs::directory_iterator(Dir())) fs::remove_all(e.path());
    // Two bytes an entry: which name and what it is; then its size.
    std::map<std::string, Entry> entries;
    for (std::size_t i = 0; i + 1 < size && entries.size() < 6; i += 2) {
        Entry e;
        e.name = kNames[data[i] % std::size(kNames)];
        e.kind = static_cast<Kind>((data[i] >> 3) & 3);
        e.old = (data[i] & 0x20) != 0;
        e.locked = (data[i] & 0x40) != 0 && e.kind == Kind::Regular;
        e.foreign = (data[i] & 0x80) != 0 && e.kind == Kind::Regular;
        e.size = data[i + 1];
        entries.emplace(e.name, e);
    }
    std::vector<int> held;
    for (const auto& [name, e] : entries) {
        const fs::path path = Dir() / name;
        switch (e.kind) {
            case Kind::Regular:
                std::ofstream(path, std::ios::binary) << std::string(e.size, 'x');
                break;
            case Kind::Directory:
                fs::create_directory(path);
                break;
            case Kind::Symlink:
                fs::create_symlink(Dir() / "elsewhere", path);
                std::ofstream(Dir() / "elsewhere") << "not ours to remove";
                break;
            case Kind::Fifo:
                mkfifo(path.c_str(), 0600);
                break;
        }
        if (e.foreign && chown(path.c_str(), 65534, 65534) != 0) std::abort();
        if (e.old && e.kind != Kind::Symlink)
            fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
        if (e.locked) {
            const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            flock(fd, LOCK_EX);
            held.push_back(fd);
        }
    }
    const auto stale = [](const Entry& e) {
        return OurName(e.name) && e.kind == Kind::Regular && e.old && !e.locked && !e.foreign;
    };
    const auto adoptable = [](const Entry& e) {
        return OurName(e.name) && e.kind == Kind::Regular && !e.locked && !e.foreign && e.size > 0;
    };

    // Taking one over first: the largest that may be taken, added to where it lies.
    std::uintmax_t largest = 0;
    for (const auto& [name, e] : entries)
        if (adoptable(e)) largest = std::max(largest, e.size);
    std::string adopted;
    {
        platform::AtomicFile file(target.string());
        const std::uint64_t taken = file.AdoptLeftover();
        FUZZ_CHECK(taken == largest);
        if (taken > 0) {
            adopted = fs::path(file.TempPath()).filename().string();
            FUZZ_CHECK(entries.count(adopted) == 1 && adoptable(entries.at(adopted)));
            FUZZ_CHECK(entries.at(adopted).size == taken);
            FUZZ_CHECK(file.Write("!", 1).Ok());
            FUZZ_CHECK(fs::file_size(file.TempPath()) == taken + 1);
        }
        // Going without a commit, it takes what it took with it, and only that.
    }
    for (const auto& [name, e] : entries)
        FUZZ_CHECK(fs::exists(fs::symlink_status(Dir() / name)) == (name != adopted));

    platform::RemoveStaleTemporaries(target.string());
    for (const auto& [name, e] : entries)
        if (name != adopted) FUZZ_CHECK(fs::exists(fs::symlink_status(Dir() / name)) == !stale(e));
    if (fs::exists(Dir() / "elsewhere")) FUZZ_CHECK(fs::file_size(Dir() / "elsewhere") > 0);
    for (int fd : held) close(fd);
    return 0;
}
