#pragma once
// UTF-8 <-> UTF-16 at the browser's boundary: WebKit speaks UTF-8, the dialog and its
// events speak UTF-16. Invalid input is replaced, never dropped silently.

#include <string>
#include <string_view>

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);
