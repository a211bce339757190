// The main window on a real X server, run modally in this process as the application
// runs it: its size and place, its artwork over the desktop, its taskbar identity, its
// drag, the keys that must not close it, and what assistive technologies read.

#include <gtest/gtest.h>
// After gtest: Xlib defines macros that gtest's own names collide with.
#include <gdk/gdkx.h>

#include <functional>
#include <set>

#include "browser/CustomOccManager.h"
#include "browser/ImpIDispatch.h"
#include "platform/gtk/CairoImage.h"
#include "platform/gtk/Native.h"
#include "support/HttpServer.h"
#include "support/Pixels.h"
#include "support/PortalPaths.h"
#include "support/ScopedEnv.h"
#include "support/TestWindows.h"
#include "support/XSession.h"
#include "ui/LoginActiveDlg.h"
#include "ui/LoginDlg.h"

using namespace platform;
using namespace testsupport;

namespace {

constexpr COLORREF kBackground = RGB(0x28, 0xA0, 0x5A);
constexpr std::uint32_t kBackgroundRgb = 0x28A05A;
// Where the browser dialog shows something of its own over the artwork (client pixels):
// the browser and the two title-bar buttons (the minimise button's window is 75 high).
constexpr Rect kBrowserArea{560, 177, 1191, 623};
constexpr Rect kButtonArea{1173, 115, 1262, 212};

int Channel(std::uint32_t v, int shift) {
    return static_cast<int>((v >> shift) & 0xFF);
}

std::uint32_t Over(std::uint32_t argb, std::uint32_t rgb) {
    const int a = static_cast<int>(argb >> 24);
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0})
        out |= static_cast<std::uint32_t>(Channel(argb, shift) +
                                          (Channel(rgb, shift) * (255 - a) + 127) / 255)
               << shift;
    return out;
}

::Window XidOf(platform::Window& w) {
    return GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(platform::gtk::ToGtk(w.GetSafeHwnd()))));
}

class MainWindow : public testing::Test {
protected:
    void SetUp() override {
        EnsureGtk();
        x.PumpWhileWaiting(true);
        ASSERT_TRUE(PumpUntil([&] { return x.CompositorRunning(); }));
        server.Handle(testsupport::kPortalPage, [](const HttpRequest&) {
            return HttpResponse{200, "text/html; charset=utf-8",
                                "<html><body style='background:#101428'></body></html>"};
        });
        // As the application sets it up: the hosted browsers hand out this object.
        sites.SetExternal(&external);
        AfxEnableControlContainer(&sites);
    }
    void TearDown() override {
        dlg.m_pActiveDlg.reset();  // the application's part after the modal run
        AfxEnableControlContainer(nullptr);
    }

    // Runs the main window modally; body runs inside the run once the window is on the
    // screen. A run still open a little after body returned is ended with -2, so what
    // body set off (a close request, a key) has the time to end it first. Returns the
    // run's result.
    int RunModal(const std::function<void()>& body) {
        struct Run {
            CLoginDlg* dlg;
            const std::function<void()>* body;
            guint fallback = 0;
        } run{&dlg, &body};
        g_idle_add(
            [](gpointer p) {
                auto* r = static_cast<Run*>(p);
                if (PumpUntil([&] { return r->dlg->IsWindowVisible() && SettleWindow(*r->dlg); },
                              10s))
                    (*r->body)();
                else
                    ADD_FAILURE() << "the main window did not show";
                r->fallback = g_timeout_add(
                    1500,
                    [](gpointer p) {
                        auto* r = static_cast<Run*>(p);
                        r->fallback = 0;
                        if (r->dlg->IsWindow()) r->dlg->EndDialog(-2);
                        return G_SOURCE_REMOVE;
                    },
                    r);
                return G_SOURCE_REMOVE;
            },
            &run);
        const int result = dlg.DoModal();
        if (run.fallback != 0) g_source_remove(run.fallback);
        return result;
    }

    // Gives the main window the keyboard focus, as a player's click on it would.
    bool Focus() {
        gtk_window_present_with_time(platform::gtk::ToGtk(dlg.GetSafeHwnd()), GDK_CURRENT_TIME);
        return PumpUntil(
            [&] { return gtk_window_is_active(platform::gtk::ToGtk(dlg.GetSafeHwnd())); }, 3s);
    }

    XSession x;
    HttpServer server;
    ScopedEnv portal{"VARNOSK_PORTAL_HOST", server.HostPort().c_str()};
    CCustomOccManager sites;  // outlives the browser's site
    CImpIDispatch external;
    CLoginDlg dlg;
};

TEST_F(MainWindow, OpensCentredAtTheSkinsSizeWithTheBrowserDialogOverIt) {
    SolidWindow below(kBackground);
    ASSERT_TRUE(below.CreateEx(WindowKind::AppWindow, nullptr, Rect{0, 0, 1920, 1080}));
    below.ShowWindow(SW_SHOW);
    ASSERT_TRUE(SettleWindow(below));

    RunModal([&] {
        const Rect expected{293, 177, 293 + 1334, 177 + 725};  // centred on 1920 x 1080
        ASSERT_NE(dlg.m_pActiveDlg, nullptr);
        // The rectangles follow the server's configure notifications, and on a busy machine
        // the answers to the first size and place requests may still be on their way.
        PumpUntil([&] {
            return dlg.GetWindowRect() == expected && dlg.m_pActiveDlg->GetWindowRect() == expected;
        });
        EXPECT_EQ(dlg.GetWindowRect(), expected);
        EXPECT_EQ(dlg.m_pActiveDlg->GetWindowRect(), expected);
        EXPECT_EQ(external.m_pOwner, dlg.m_pActiveDlg.get());

        // The window keeps the artwork on its own; the dialog lets its decoded copy go.
        EXPECT_EQ(dlg.m_skin.m_png.m_pImage, nullptr);
        EXPECT_EQ(dlg.m_skin.m_png.m_hBuffer, nullptr);
        // The screen: the artwork over the window beneath, wherever the browser dialog
        // shows nothing of its own.
        const std::unique_ptr<platform::Image> artwork = LoadPngImage(CLoginDlg::kSkinImage);
        const platform::SurfacePtr artPixels = platform::gtk::SurfaceOf(*artwork);
        cairo_surface_t* art = artPixels.get();
        const std::uint32_t probe = Over(PixelAt(art, 300, 450), kBackgroundRgb);
        ASSERT_TRUE(PumpUntil([&] { return x.PixelAt(293 + 300, 177 + 450) == probe; }, 3s));
        const std::vector<std::uint32_t> screen = x.Capture({293, 177, 1334, 725});
        ASSERT_EQ(screen.size(), 1334u * 725u);
        long compared = 0, wrong = 0;
        for (int py = 0; py < 725; ++py)
            for (int px = 0; px < 1334; ++px) {
                if (kBrowserArea.Contains({px, py}) || kButtonArea.Contains({px, py})) continue;
                ++compared;
                const std::uint32_t want = Over(PixelAt(art, px, py), kBackgroundRgb);
                const std::uint32_t got = screen[static_cast<std::size_t>(py) * 1334 + px];
                for (int shift : {16, 8, 0})
                    if (std::abs(Channel(got, shift) - Channel(want, shift)) > 2) {
                        if (wrong++ == 0)
                            ADD_FAILURE() << "first mismatch at " << px << "," << py << ": got "
                                          << std::hex << got << ", want " << want;
                        break;
                    }
            }
        EXPECT_EQ(wrong, 0) << "of " << compared << " pixels";
    });
}

TEST_F(MainWindow, IsTheTaskbarEntryVarnoskWithItsIconInBothSizes) {
    RunModal([&] {
        ASSERT_NE(dlg.m_hIcon, nullptr);
        const ::Window w = XidOf(dlg);
        EXPECT_EQ(x.Title(w), "Varnosk");
        EXPECT_FALSE(x.HasState(w, "_NET_WM_STATE_SKIP_TASKBAR"));
        // _NET_WM_ICON: width, height, then the pixels, for each size in turn.
        const std::vector<unsigned long> icon = x.CardinalProperty(w, "_NET_WM_ICON");
        std::set<std::pair<unsigned long, unsigned long>> sizes;
        for (std::size_t i = 0; i + 2 <= icon.size(); i += 2 + icon[i] * icon[i + 1])
            sizes.insert({icon[i], icon[i + 1]});
        EXPECT_TRUE(sizes.count({64, 64})) << "the big icon";
        EXPECT_TRUE(sizes.count({16, 16})) << "the small icon";
    });
}

TEST_F(MainWindow, DraggingTheArtworkMovesBothWindows) {
    RunModal([&] {
        const Rect start = dlg.GetWindowRect();
        ASSERT_EQ(PixelAt(*LoadPngImage(CLoginDlg::kSkinImage), 300, 450) >> 24, 255u);
        x.Drag(start.left + 300, start.top + 450, start.left + 400, start.top + 500);
        ASSERT_TRUE(PumpUntil([&] { return dlg.GetWindowRect().left == start.left + 100; }, 3s));
        EXPECT_EQ(dlg.GetWindowRect(),
                  (Rect{start.left + 100, start.top + 50, start.right + 100, start.bottom + 50}));
        EXPECT_EQ(dlg.m_bMainLeadsMove, 1);
        EXPECT_TRUE(
            PumpUntil([&] { return dlg.m_pActiveDlg->GetWindowRect() == dlg.GetWindowRect(); }, 3s))
            << "the browser dialog stays on the main window's corner, at its own size";

        // While the browser dialog leads, the main window's moves leave it where it is.
        x.MoveTo(5, 5);
        Pump(100ms);
        dlg.m_bMainLeadsMove = 0;
        const Rect browser = dlg.m_pActiveDlg->GetWindowRect();
        dlg.MoveWindow(100, 80, 1334, 725, true);
        ASSERT_TRUE(PumpUntil([&] { return dlg.GetWindowRect().left == 100; }, 3s));
        Pump(200ms);
        EXPECT_EQ(dlg.m_pActiveDlg->GetWindowRect(), browser);
    });
}

TEST_F(MainWindow, ShowingAndHidingCarryTheBrowserDialog) {
    RunModal([&] {
        ASSERT_TRUE(dlg.m_pActiveDlg->IsWindowVisible());
        dlg.ShowWindow(SW_HIDE);
        EXPECT_TRUE(PumpUntil([&] { return !dlg.m_pActiveDlg->IsWindowVisible(); }, 3s));
        dlg.ShowWindow(SW_SHOW);
        EXPECT_TRUE(PumpUntil([&] { return dlg.m_pActiveDlg->IsWindowVisible(); }, 3s));
    });
}

TEST_F(MainWindow, EnterAndEscapeChangeNothing) {
    bool stillOpen = false;
    const int result = RunModal([&] {
        ASSERT_TRUE(Focus());
        const Rect before = dlg.GetWindowRect();
        x.Key("Return");
        x.Key("Escape");
        Pump(300ms);
        stillOpen = dlg.IsWindowVisible() && dlg.GetWindowRect() == before &&
                    dlg.m_pActiveDlg->IsWindowVisible();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, -2) << "only the test ended the run";
}

}  // namespace

// What assistive technologies read: GTK's accessible objects, which the AT-SPI bridge hands
// on as they are.
TEST_F(MainWindow, TheBrowserDialogAndItsButtonsHaveAccessibleNames) {
    RunModal([&] {
        CLoginActiveDlg& browser = *dlg.m_pActiveDlg;
        struct Case {
            GtkWidget* widget;
            const char* name;
            AtkRole role;
        } cases[] = {
            {GTK_WIDGET(platform::gtk::ToGtk(dlg.GetSafeHwnd())), "Varnosk", ATK_ROLE_FRAME},
            {GTK_WIDGET(platform::gtk::ToGtk(browser.GetSafeHwnd())), "Varnosk 账号登录",
             ATK_ROLE_FRAME},
            {platform::gtk::ToGtk(browser.m_btnMinimize.GetSafeHwnd()), "最小化",
             ATK_ROLE_PUSH_BUTTON},
            {platform::gtk::ToGtk(browser.m_btnClose.GetSafeHwnd()), "关闭", ATK_ROLE_PUSH_BUTTON},
        };
        for (const Case& c : cases) {
            AtkObject* accessible = gtk_widget_get_accessible(c.widget);
            ASSERT_NE(accessible, nullptr);
            EXPECT_STREQ(atk_object_get_name(accessible), c.name);
            EXPECT_EQ(atk_object_get_role(accessible), c.role) << c.name;
        }
    });
}
