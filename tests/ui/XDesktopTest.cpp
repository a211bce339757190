// What a helper without the toolkit reads of the desktop from the X server agrees with
// what GDK makes of it in the same session.

// gtest first: the X headers define None.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "platform/Window.h"
#include "platform/gtk/XDesktop.h"
#include "support/XSession.h"

namespace {

using namespace testsupport;

void SetRootCardinals(Display* d, const char* name, const std::vector<long>& values) {
    XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, name, False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(values.data()),
                    static_cast<int>(values.size()));
    XSync(d, False);
}

TEST(XDesktop, ThePrimaryWorkAreaIsGdksForEveryWorkAreaTheWindowManagerSets) {
    EnsureGtk();
    XSession x;
    Display* d = x.display();
    const std::vector<unsigned long> before = x.CardinalProperty(x.root(), "_NET_WORKAREA");
    const long w = DisplayWidth(d, DefaultScreen(d)), h = DisplayHeight(d, DefaultScreen(d));
    const std::vector<long> areas[] = {
        {0, 0, w, h},                      // no panels
        {0, 30, w, h - 30},                // a panel at the top
        {64, 0, w - 64, h - 40},           // a dock at the left, a panel at the bottom
        {-100, -100, w + 200, h + 200},    // beyond the monitor: the monitor is the area
        {0, 0, w, h, 0, 200, w, h - 200},  // the second desktop's differs
    };
    for (const auto& area : areas) {
        SCOPED_TRACE(testing::PrintToString(area));
        SetRootCardinals(d, "_NET_WORKAREA", area);
        const std::optional<platform::Rect> early = platform::gtk::XPrimaryWorkArea(d);
        ASSERT_TRUE(early.has_value());
        EXPECT_EQ(*early, platform::PrimaryWorkArea());
    }
    std::vector<long> restored(before.begin(), before.end());
    SetRootCardinals(d, "_NET_WORKAREA", restored);
}

TEST(XDesktop, TheCompositorAndTheScaleAreGdks) {
    EnsureGtk();
    XSession x;
    EXPECT_TRUE(x.CompositorRunning());
    EXPECT_TRUE(platform::gtk::XCompositing(x.display()));
    EXPECT_EQ(platform::gtk::XDesktopScale(x.display()), std::optional<int>(1));
}

// The accessibility bus's address and GTK's per-monitor work areas are found by the root
// window property's size: absent, empty and set are three answers.
TEST(XDesktop, ARootPropertysSizeTellsAnAbsentOneFromAnEmptyOne) {
    XSession x;
    Display* d = x.display();
    const std::string name = "VARNOSK_TEST_PROPERTY";
    EXPECT_EQ(platform::gtk::XRootPropertyBytes(d, name), std::nullopt);
    const Atom property = XInternAtom(d, name.c_str(), False);
    const unsigned char text[] = "unix:path=/tmp/bus";
    for (const int length : {0, 18}) {
        XChangeProperty(d, DefaultRootWindow(d), property, XA_STRING, 8, PropModeReplace, text,
                        length);
        XSync(d, False);
        EXPECT_EQ(platform::gtk::XRootPropertyBytes(d, name),
                  std::optional<std::size_t>(static_cast<std::size_t>(length)));
    }
    XDeleteProperty(d, DefaultRootWindow(d), property);
    XSync(d, False);
    EXPECT_EQ(platform::gtk::XRootPropertyBytes(d, name), std::nullopt);
}

}  // namespace
