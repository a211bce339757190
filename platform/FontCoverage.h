#pragma once
// Whether the fonts the system offers can show a language's text.

#include <string>

namespace platform {

// Whether fontconfig knows at least one font that covers the language (an RFC 3066 tag
// such as "zh-cn"); on Windows, whether a font of the language's character set is installed.
bool HasFontForLanguage(const std::string& language);

}  // namespace platform
