#pragma once
// The GTK side of a platform::Window: the toplevel, its client area (a layout that holds
// the controls), the handlers it keeps on its owner and the window's layered appearance.

#include <gtk/gtk.h>

#include <memory>
#include <optional>

#include "platform/Window.h"
#include "platform/gtk/FirstFrame.h"
#include "platform/gtk/LayeredSurface.h"
#include "platform/gtk/StackingWatch.h"

namespace platform {

struct Window::Native {
    explicit Native(Window* self);

    GtkWindow* window = nullptr;
    GtkLayout* client = nullptr;
    gulong ownerStateHandler = 0;
    gulong ownerConfigureHandler = 0;
    guint positionCheck = 0;
    std::unique_ptr<StackingWatch> stackingWatch;
    gtk::LayeredSurface layered;
    gtk::FirstFrame firstFrame;
    std::optional<int> showAfterOwner;  // the show command waiting for the owner's first frame
    guint32 lastTabTime = 0;            // the last Tab: its time and where the focus was then
    GtkWidget* lastTabFocus = nullptr;
    // An owned pop-up drawn as a part of its owner's window: its client area lies in the
    // owner's, and its own toplevel is never shown (WindowEmbedding.cpp).
    bool embedded = false;

    // The window's own region (window pixels) the shape leaves, or null for all of it.
    static cairo_region_t* CreateShapeRegion(const Window& w);
    static void Draw(Window& w, cairo_t* cr);
    static bool ShowAfterOwner(Window& w, int showCommand);

    static void EmbedInOwner(Window& w);
    // The toplevel that shows the window: the owner's for an embedded pop-up.
    static GtkWindow* ShownWindow(const Window& w);
    // The widget that is the window's own on the screen: its client area when embedded.
    static GtkWidget* OwnWidget(const Window& w);
    // The embedded pop-up's place and size in its owner, from its rectangle.
    static void PlaceEmbedded(Window& w);
    // The owner moved from `from`: its embedded pop-ups went with it.
    static void CarryEmbedded(Window& owner, Point from);
    static void UpdateEmbeddedShape(Window& w);
    static gboolean OnEmbeddedDrawSignal(GtkWidget*, cairo_t* cr, gpointer self);

    static gboolean OnDrawSignal(GtkWidget*, cairo_t* cr, gpointer self);
    static gboolean OnConfigureSignal(GtkWidget*, GdkEventConfigure*, gpointer self);
    static gboolean OnPositionCheck(gpointer self);
    static gboolean OnButtonPressSignal(GtkWidget*, GdkEventButton*, gpointer self);
    static gboolean OnMotionSignal(GtkWidget*, GdkEventMotion*, gpointer self);
    static gboolean OnDeleteSignal(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean OnKeyPressSignal(GtkWidget*, GdkEventKey*, gpointer self);
    static gboolean OnFocusInSignal(GtkWidget*, GdkEventFocus*, gpointer self);
    static gboolean OnOwnerStateSignal(GtkWidget*, GdkEventWindowState*, gpointer self);
    static gboolean OnOwnerConfigureSignal(GtkWidget*, GdkEventConfigure*, gpointer self);
    static void OnRealizeSignal(GtkWidget*, gpointer self);
    static gboolean OnMapSignal(GtkWidget*, GdkEvent*, gpointer self);
    static void OnShowSignal(GtkWidget*, gpointer self);
    static void OnHideSignal(GtkWidget*, gpointer self);
    static void OnDestroySignal(GtkWidget*, gpointer self);
};

}  // namespace platform
