#pragma once
// Message boxes, standing in for MessageBoxW: on Linux a modal GTK message dialog with the text,
// the caption as its title and an OK button (with MB_OKCANCEL also Cancel), centred on
// its owner (or on the screen).

#include <functional>
#include <string>
#include <string_view>

#include "platform/WinTypes.h"

namespace platform {

class Window;

// What a box was asked to show; handed to a hook that replaces the real box.
struct MessageBoxCall {
    Window* owner = nullptr;
    std::u16string text;
    std::u16string caption;
    unsigned type = MB_OK;
};

using MessageBoxHook = std::function<int(const MessageBoxCall&)>;

// Shows the box and waits until the player closes it; returns IDOK (1), or IDCANCEL (2)
// when a box with Cancel was cancelled or closed. Returns IDOK at once, showing nothing,
// while a quit request is pending; a quit request posted while the box is open closes it.
// Without a display the text goes to standard error.
int MessageBoxW(Window* owner, std::u16string_view text, std::u16string_view caption,
                unsigned type);

// Replaces every later box with hook (an empty hook restores the real box); returns the
// hook that was in place. Tests use it so that no box ever blocks them.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// The backend's box, which MessageBoxW shows when no quit request stands and no hook
// replaces it.
int ShowSystemMessageBox(Window* owner, std::u16string_view text, std::u16string_view caption,
                         unsigned type);

}  // namespace platform
