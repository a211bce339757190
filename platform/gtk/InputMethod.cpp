#include "platform/InputMethod.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/StartEnvironment.h"

namespace platform {
namespace {

constexpr char kXimModule[] = "xim";
constexpr char kBuiltInModule[] = "gtk-im-context-simple";

// An XIM server is named by XMODIFIERS ("@im=NAME") and owns the selection "@server=NAME".
bool XimServerRunning(Display* display) {
    const char* modifiers = std::getenv("XMODIFIERS");
    if (display == nullptr || modifiers == nullptr) return false;
    const char* at = std::strstr(modifiers, "@im=");
    if (at == nullptr) return false;
    std::string name(at + 4);
    name = name.substr(0, name.find('@'));
    if (name.empty() || name == "none") return false;
    const Atom selection = XInternAtom(display, ("@server=" + name).c_str(), True);
    return selection != None && XGetSelectionOwner(display, selection) != None;
}

// The module GTK's input contexts pick now (a multi-context makes its slave on a reset).
std::string DefaultModule() {
    GtkIMContext* probe = gtk_im_multicontext_new();
    gtk_im_context_reset(probe);
    const char* id = gtk_im_multicontext_get_context_id(GTK_IM_MULTICONTEXT(probe));
    std::string module = id != nullptr ? id : "";
    g_object_unref(probe);
    return module;
}

}  // namespace

void ChooseInputMethodBeforeGui() {
    const char* module = std::getenv("GTK_IM_MODULE");
    if (module == nullptr || std::strcmp(module, kXimModule) != 0) return;
    Display* display = XOpenDisplay(nullptr);
    const bool served = XimServerRunning(display);
    if (display != nullptr) XCloseDisplay(display);
    if (!served) OverrideEnvironment("GTK_IM_MODULE", kBuiltInModule);
}

void ChooseInputMethodAfterGui() {
    if (std::getenv("GTK_IM_MODULE") != nullptr) return;  // chosen before GTK started
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display) || DefaultModule() != kXimModule) return;
    if (XimServerRunning(gdk_x11_display_get_xdisplay(display))) return;
    g_object_set(gtk_settings_get_default(), "gtk-im-module", kBuiltInModule, nullptr);
}

bool InputMethodIsXim() {
    // XIM without a server was replaced at the start, so GTK's choice is all it takes.
    GdkDisplay* display = gdk_display_get_default();
    return display != nullptr && GDK_IS_X11_DISPLAY(display) && DefaultModule() == kXimModule;
}

}  // namespace platform
