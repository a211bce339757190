// gtest before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>
// clang-format off
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
// clang-format on

#include <string>

#include "platform/MessageBox.h"
#include "platform/MessageLoop.h"
#include "support/XSession.h"

namespace {

class RealMessageBox : public testing::Test {
protected:
    void SetUp() override { testsupport::EnsureGtk(); }
    void TearDown() override { platform::ClearQuitRequest(); }
};

GtkWindow* ShownMessageDialog() {
    GList* windows = gtk_window_list_toplevels();
    GtkWindow* found = nullptr;
    for (GList* l = windows; l != nullptr; l = l->next)
        if (GTK_IS_MESSAGE_DIALOG(l->data) && gtk_widget_get_mapped(GTK_WIDGET(l->data)))
            found = GTK_WINDOW(l->data);
    g_list_free(windows);
    return found;
}

// Watches for the box from inside its own modal run, through a second X connection as a
// player would see it; once it has kept its place for a moment (the window manager may
// still move a new window), notes what it shows, then acts on it.
struct Observer {
    explicit Observer(std::string caption) : caption(std::move(caption)) {}

    std::string caption;
    testsupport::XSession x;
    testsupport::ScreenRect place;
    int steady = 0;
    std::string text;
    bool seen = false;
    void (*act)(GtkWindow*) = nullptr;
    int ticks = 0;

    static gboolean Tick(gpointer data) {
        auto* self = static_cast<Observer*>(data);
        if (++self->ticks > 500) return G_SOURCE_REMOVE;  // 10 s: let the test fail
        GtkWindow* box = ShownMessageDialog();
        const auto found = self->x.FindWindows(self->caption);
        if (box == nullptr || found.size() != 1) return G_SOURCE_CONTINUE;
        const testsupport::ScreenRect now = self->x.Geometry(found[0]);
        self->steady = now == self->place ? self->steady + 1 : 0;
        self->place = now;
        if (self->steady < 5) return G_SOURCE_CONTINUE;
        self->seen = true;
        gchar* text = nullptr;
        g_object_get(box, "text", &text, nullptr);
        self->text = text != nullptr ? text : "";
        g_free(text);
        self->act(box);
        return G_SOURCE_REMOVE;
    }
};

TEST_F(RealMessageBox, IsCentredAndClosesWithEnter) {
    Observer observer("【启动失败】");
    observer.act = [](GtkWindow* box) {
        const std::string xid =
            std::to_string(GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(box))));
        const std::string command = "xdotool windowactivate --sync " + xid + " key Return";
        g_spawn_command_line_async(command.c_str(), nullptr);
    };
    g_timeout_add(20, Observer::Tick, &observer);
    const int result =
        platform::MessageBoxW(nullptr, u"启动游戏失败，请重新启动！", u"【启动失败】", MB_OK);
    EXPECT_EQ(result, 1);
    ASSERT_TRUE(observer.seen) << "no box with that caption appeared";
    EXPECT_EQ(observer.text, "启动游戏失败，请重新启动！");
    const int cx = observer.place.x + observer.place.width / 2;
    const int cy = observer.place.y + observer.place.height / 2;
    EXPECT_NEAR(cx, 960, 40);
    EXPECT_NEAR(cy, 540, 40);
    EXPECT_EQ(ShownMessageDialog(), nullptr);
}

TEST_F(RealMessageBox, QuitRequestClosesAnOpenBox) {
    Observer observer("c");
    observer.act = [](GtkWindow*) { platform::PostQuitMessage(16); };
    g_timeout_add(20, Observer::Tick, &observer);
    EXPECT_EQ(platform::MessageBoxW(nullptr, u"t", u"c", MB_OK | MB_ICONERROR), 1);
    EXPECT_TRUE(observer.seen);
    EXPECT_EQ(ShownMessageDialog(), nullptr);
    // And while the request is pending, no box is shown at all.
    EXPECT_EQ(platform::MessageBoxW(nullptr, u"t", u"c", MB_OK), 1);
}

}  // namespace
