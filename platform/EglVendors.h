#pragma once
// EGL without vendors in this process only.

namespace platform {

// Makes this process's EGL (libglvnd) settle on no vendor, so that nothing here loads or
// initialises a GL driver, while the environment stays as it was: the processes started
// from here (WebKit's web process, which needs EGL) still find theirs. Call before any
// thread exists and before anything else uses EGL.
void LoadNoEglVendors();

}  // namespace platform
