// gtest before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>
// clang-format off
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
// clang-format on

#include <string>

#include "platform/MessageBox.h"
#include "platform/MessageLoop.h"
#include "platform/Startup.h"

namespace {

class RealMessageBox : public testing::Test {
protected:
    static void SetUpTestSuite() {
        int argc = 0;
        char** argv = nullptr;
        std::string error;
        ASSERT_TRUE(platform::StartGui(&argc, &argv, &error)) << error;
    }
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

// Watches for the box from inside its own modal run, looks at it once it is on the
// screen, then acts on it.
struct Observer {
    std::string title;
    std::string text;
    GdkRectangle frame{};
    bool seen = false;
    void (*act)(GtkWindow*) = nullptr;
    int ticks = 0;

    static gboolean Tick(gpointer data) {
        auto* self = static_cast<Observer*>(data);
        if (++self->ticks > 500) return G_SOURCE_REMOVE;  // 10 s: let the test fail
        GtkWindow* box = ShownMessageDialog();
        if (box == nullptr) return G_SOURCE_CONTINUE;
        GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(box));
        gdk_window_get_frame_extents(gdk, &self->frame);
        if (self->frame.x == 0 && self->frame.y == 0) return G_SOURCE_CONTINUE;  // not placed yet
        self->seen = true;
        self->title = gtk_window_get_title(box);
        gchar* text = nullptr;
        g_object_get(box, "text", &text, nullptr);
        self->text = text != nullptr ? text : "";
        g_free(text);
        self->act(box);
        return G_SOURCE_REMOVE;
    }
};

TEST_F(RealMessageBox, IsCentredAndClosesWithEnter) {
    Observer observer;
    observer.act = [](GtkWindow* box) {
        const std::string xid =
            std::to_string(GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(box))));
        const std::string command = "xdotool windowactivate --sync " + xid + " key Return";
        g_spawn_command_line_async(command.c_str(), nullptr);
    };
    g_timeout_add(20, Observer::Tick, &observer);
    const int result = platform::MessageBoxW(nullptr, u"启动游戏失败，请重新启动！",
                                             u"【启动失败】", platform::MB_OK);
    EXPECT_EQ(result, 1);
    ASSERT_TRUE(observer.seen);
    EXPECT_EQ(observer.title, "【启动失败】");
    EXPECT_EQ(observer.text, "启动游戏失败，请重新启动！");
    const int cx = observer.frame.x + observer.frame.width / 2;
    const int cy = observer.frame.y + observer.frame.height / 2;
    EXPECT_NEAR(cx, 960, 40);
    EXPECT_NEAR(cy, 540, 40);
    EXPECT_EQ(ShownMessageDialog(), nullptr);
}

TEST_F(RealMessageBox, QuitRequestClosesAnOpenBox) {
    Observer observer;
    observer.act = [](GtkWindow*) { platform::PostQuitMessage(16); };
    g_timeout_add(20, Observer::Tick, &observer);
    EXPECT_EQ(platform::MessageBoxW(nullptr, u"t", u"c", platform::MB_OK | platform::MB_ICONERROR),
              1);
    EXPECT_TRUE(observer.seen);
    EXPECT_EQ(ShownMessageDialog(), nullptr);
    // And while the request is pending, no box is shown at all.
    EXPECT_EQ(platform::MessageBoxW(nullptr, u"t", u"c", platform::MB_OK), 1);
}

}  // namespace
