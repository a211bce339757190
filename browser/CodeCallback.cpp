#include "browser/CodeCallback.h"

bool IsCodeCallback(std::u16string_view address) {
    return address.find(u"plumo/codeCallback.htm?code=") != std::u16string_view::npos &&
           address.find(u"needCode=") == std::u16string_view::npos;
}
