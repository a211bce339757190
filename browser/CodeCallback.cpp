#include "browser/CodeCallback.h"

#include "platform/Utf8.h"
#include "settings/Settings.h"

bool IsCodeCallback(std::u16string_view address) {
    return address.find(u"plumo/codeCallback.htm?code=") != std::u16string_view::npos &&
           address.find(u"needCode=") == std::u16string_view::npos;
}

bool IsAcceptedCodeCallback(std::u16string_view address) {
    return IsCodeCallback(address) && settings::IsTrustedAddress(platform::ToUtf8(address));
}
