#pragma once
// Opt-in timing marks for measuring the program from outside: with VARNOSK_TRACE_STARTUP=1
// in the environment, each mark writes one line "varnosk-trace: <name> <microseconds>" to
// standard error, the time read from the monotonic clock (CLOCK_MONOTONIC), so that a parent
// process can compare it with its own clock readings. Without the variable a mark does nothing.

namespace platform {

void TraceMark(const char* name);

}  // namespace platform
