#pragma once
// The faces report failures as errno values on every system (the download tells a full
// disk by ENOSPC); a Win32 error code becomes the one the C library would give.

namespace platform::win32 {

int ErrnoOf(unsigned long win32Error);
// Of GetLastError().
int LastErrno();

}  // namespace platform::win32
