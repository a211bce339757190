#pragma once
// What the player is told when a step of a login ends without a launch: the words are
// the launch's, the box is shown by whoever runs the windows.

#include <string>
#include <string_view>

namespace launch {

struct Notice {
    std::u16string text;  // empty: nothing is shown
    std::u16string_view caption;
    bool isError = false;  // shown with the error icon
};

}  // namespace launch
