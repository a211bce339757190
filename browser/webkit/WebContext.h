#pragma once
// The one web context of the program's views: WebKit's defaults, and a memory limit for
// its web processes, so that a page cannot grow its process without end (one seen at
// 3.4 GB); a process over it is ended and goes through the crash recovery.

#include <webkit2/webkit2.h>

// About 1 GiB: the portal's page needs a tenth of it.
inline constexpr guint kWebProcessMemoryLimitMB = 1024;

WebKitWebContext* ProgramWebContext();
