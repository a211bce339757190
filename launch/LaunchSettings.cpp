/*
 * Gathers the three launch settings into one value for a login.
 */
#include "launch/LaunchSettings.h"

#include "settings/Settings.h"

namespace launch {

LaunchSettings ReadLaunchSettings() {
    return {settings::CdnOrigin(), settings::LauncherSha256(), settings::LaunchRunner()};
}

}  // namespace launch
