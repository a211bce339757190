#pragma once
// GL without drivers in this process only.

namespace platform {

// Makes this process's EGL (libglvnd) settle on no vendor, so that nothing here loads or
// initialises a GL driver, while the environment stays as it was: the processes started
// from here (WebKit's web process, which needs EGL) still find theirs. Call before any
// thread exists and before anything else uses EGL.
void LoadNoEglVendors();

// Nothing in this process draws with GL: the toolkit does not probe for it (GTK's GLX) and
// EGL loads no vendor (LoadNoEglVendors). The processes started from here keep GL. The
// same conditions as LoadNoEglVendors.
void UseNoGlInThisProcess();

}  // namespace platform
