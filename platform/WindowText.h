#pragma once
// Window texts are UTF-16, as the windows use them; GTK and pango take UTF-8.

#include <gtk/gtk.h>

#include <string>
#include <string_view>

namespace platform {

// The text in UTF-8; empty when it is not valid UTF-16.
std::string WindowTextToUtf8(std::u16string_view text);
// Sets the name assistive technologies read for a widget.
void SetAccessibleNameOf(GtkWidget* widget, std::u16string_view name);

}  // namespace platform
