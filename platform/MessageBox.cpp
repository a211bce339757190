// What a message box is the same everywhere: the quit rule and the hook before the
// backend's box.

#include "platform/MessageBox.h"

#include <utility>

#include "platform/MessageLoop.h"

namespace platform {
namespace {

MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}

}  // namespace

int MessageBoxW(Window* owner, std::u16string_view text, std::u16string_view caption,
                unsigned type) {
    if (QuitRequested()) return IDOK;
    if (const MessageBoxHook& hook = Hook())
        return hook(MessageBoxCall{owner, std::u16string(text), std::u16string(caption), type});
    return ShowSystemMessageBox(owner, text, caption, type);
}

// Hands back the hook it replaces so that the caller can restore it; an empty hook brings back the
// normal route.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    return std::exchange(Hook(), std::move(hook));
}

}  // namespace platform
