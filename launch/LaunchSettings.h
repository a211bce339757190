#pragma once
// The settings a launch needs, read once when a login starts and handed down, so that one
// login sees one set of values however long it takes.

#include <string>

namespace launch {

struct LaunchSettings {
    std::string cdnOrigin;       // scheme://host[:port] of the content-delivery server
    std::string launcherSha256;  // as configured: a download needs 64 hex digits here
    std::string runner;          // what starts a Windows launcher; empty: started directly
};

LaunchSettings ReadLaunchSettings();

}  // namespace launch
