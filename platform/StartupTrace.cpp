/*
 * Writes a named time stamp to standard error, checking the environment anew at each mark.
 */
#include "platform/StartupTrace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace platform {

void TraceMark(const char* name) {
    const char* trace = std::getenv("VARNOSK_TRACE_STARTUP");
    if (trace == nullptr || std::strcmp(trace, "1") != 0) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Whole microseconds, the rest cut off: 12 s and 345678901 ns give 12345678.
    const long long us = static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
    std::fprintf(stderr, "varnosk-trace: %s %lld\n", name, us);
    std::fflush(stderr);
}

}  // namespace platform
