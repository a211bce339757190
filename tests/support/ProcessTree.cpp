/*
 * Reads a process tree and its memory use from /proc. Descendants walks the tree, and the other
 * tree functions take its snapshot and ask about each pid in turn. A process may end between those
 * steps; its files then no longer open and it adds nothing. Memory is counted in two ways: by
 * summing the kernel's proportional shares, or by gathering physical page frames in one set.
 */
#include "support/ProcessTree.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

namespace testsupport {

// Walks with a work list; pid itself is not put in the result unless it turns up as a child.
// Insertion into found decides whether a child is queued, so a pid listed twice is walked once.
std::set<pid_t> Descendants(pid_t pid) {
    std::set<pid_t> found;
    std::vector<pid_t> todo{pid};
    while (!todo.empty()) {
        const pid_t p = todo.back();
        todo.pop_back();
        std::error_code ec;
        // The kernel lists children per thread, so each thread's file must be read to get them
        // all.
        for (const auto& task :
             std::filesystem::directory_iterator("/proc/" + std::to_string(p) + "/task", ec)) {
            std::ifstream children(task.path() / "children");
            pid_t child = 0;
            while (children >> child)
                if (found.insert(child).second) todo.push_back(child);
        }
    }
    return found;
}

std::set<pid_t> DescendantsNamed(pid_t pid, const std::string& name) {
    std::set<pid_t> named;
    for (pid_t child : Descendants(pid)) {
        std::ifstream comm("/proc/" + std::to_string(child) + "/comm");
        std::string shown;
        // The kernel cuts the name to 15 characters, so "WebKitWebProcess" must be cut to
        // "WebKitWebProces" before comparing. A zombie still has its name, hence Alive.
        if (std::getline(comm, shown) && shown == name.substr(0, 15) && Alive(child))
            named.insert(child);
    }
    return named;
}

bool Alive(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    // The name in parentheses may itself hold ')', so the last one ends it. In "42 (sh) S 1" it is
    // at 6 and the state letter at 8.
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

long PssKib(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Pss:", 0) == 0) return std::atol(line.c_str() + 4);
    return 0;
}

long TreePssKib(pid_t pid) {
    long total = PssKib(pid);
    for (pid_t child : Descendants(pid)) total += PssKib(child);
    return total;
}

namespace {

constexpr std::uint64_t kPresent = 1ull << 63;
constexpr std::uint64_t kFrameMask = (1ull << 55) - 1;

// Adds the page frames of the process's resident pages to frames; false when the frame
// numbers cannot be read.
bool CollectFrames(pid_t pid, std::unordered_set<std::uint64_t>& frames) {
    const std::string proc = "/proc/" + std::to_string(pid);
    const int pagemap = open((proc + "/pagemap").c_str(), O_RDONLY | O_CLOEXEC);
    if (pagemap < 0) return true;  // gone meanwhile
    const long page = sysconf(_SC_PAGESIZE);
    std::ifstream smaps(proc + "/smaps");
    std::uint64_t start = 0, end = 0;
    bool readable = true, sawFrame = false;
    std::vector<std::uint64_t> entries;
    for (std::string line; std::getline(smaps, line);) {
        std::uint64_t a = 0, b = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &a, &b) == 2 && line.find(' ') > line.find('-')) {
            start = a;
            end = b;
            continue;
        }
        long rssKib = 0;
        if (line.rfind("Rss:", 0) != 0 || (rssKib = std::atol(line.c_str() + 4)) == 0) continue;
        // A pagemap entry is 8 bytes per virtual page: with 4096-byte pages, address 0x400000 is
        // page 1024, at offset 8192.
        entries.resize((end - start) / page);
        const ssize_t n = pread(pagemap, entries.data(), entries.size() * sizeof(entries[0]),
                                static_cast<off_t>(start / page * sizeof(entries[0])));
        for (ssize_t i = 0; i < n / static_cast<ssize_t>(sizeof(entries[0])); ++i) {
            if ((entries[i] & kPresent) == 0) continue;
            const std::uint64_t frame = entries[i] & kFrameMask;
            // The kernel shows frame number 0 to readers without the privilege.
            if (frame == 0) {
                readable = false;
                continue;
            }
            sawFrame = true;
            frames.insert(frame);
        }
    }
    close(pagemap);
    return readable || sawFrame;
}

}  // namespace

long TreeResidentOnceKib(pid_t pid) {
    std::unordered_set<std::uint64_t> frames;
    if (!CollectFrames(pid, frames)) return 0;
    for (pid_t child : Descendants(pid))
        if (!CollectFrames(child, frames)) return 0;
    // 300 distinct frames of 4096 bytes give 1200 KiB.
    return static_cast<long>(frames.size() * (sysconf(_SC_PAGESIZE) / 1024));
}

}  // namespace testsupport
