#pragma once
// Where the program looks on the portal and on the content-delivery server.

namespace testsupport {

// The portal page the browser dialog opens, and the whole path and query it asks for.
inline constexpr const char* kPortalPage = "/url/weiduan.php";
inline constexpr const char* kPortalPageAddress = "/url/weiduan.php?gn=vkr";
// The game launcher on the content-delivery server.
inline constexpr const char* kLauncherObject = "/halvexdir/vkr_web/sorvan_vkr_launch_1.exe";

}  // namespace testsupport
