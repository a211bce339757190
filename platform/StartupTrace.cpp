#include "platform/StartupTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

void TraceMark(const char* name) {
    const char* trace = std::getenv("VARNOSK_TRACE_STARTUP");
    if (trace == nullptr || std::strcmp(trace, "1") != 0) return;
    // The steady clock is CLOCK_MONOTONIC, the clock a parent process reads too.
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    const long long us = std::chrono::duration_cast<std::chrono::microseconds>(since).count();
    std::fprintf(stderr, "varnosk-trace: %s %lld\n", name, us);
    std::fflush(stderr);
}

}  // namespace platform
