#pragma once
// A process and the processes it started (the browser's helpers), as /proc shows them.

#include <sys/types.h>

#include <set>
#include <string>

namespace testsupport {

// The pids of a process's descendants.
std::set<pid_t> Descendants(pid_t pid);
// The descendants whose program is named name (the kernel's short name, at most 15
// characters: "WebKitWebProces", "bwrap"), living ones only.
std::set<pid_t> DescendantsNamed(pid_t pid, const std::string& name);
// Whether the process runs; a zombie counts as gone.
bool Alive(pid_t pid);
// Proportional set size of one process in KiB (0 when it is gone).
long PssKib(pid_t pid);
// PSS of the process and all its descendants, in KiB.
long TreePssKib(pid_t pid);
// The resident memory of the process and its descendants with every physical page counted
// once, in KiB: what PSS of the tree would be if no other process shared its pages (other
// programs mapping the same libraries lower PSS). Needs the right to read page frame numbers
// (root); 0 without it.
long TreeResidentOnceKib(pid_t pid);

}  // namespace testsupport
