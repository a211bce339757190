// The dialog-template parser: any text gives a template or nothing, and a template's
// font can be made.

#include <clocale>
#include <span>

#include "FuzzCheck.h"
#include "platform/DialogTemplate.h"
#include "platform/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<platform::DialogTemplate> t =
        platform::ParseDialogTemplate(std::span(data, size));
    if (!t) return 0;
    FUZZ_CHECK(t->pointSize > 0 && t->pointSize <= platform::kMaxPointSize);
    platform::Font font;
    FUZZ_CHECK(font.CreateFont(t->fontFace, t->pointSize, t->weight, t->charset));
    for (const platform::DialogItem& item : t->items) FUZZ_CHECK(t->Item(item.id) != nullptr);
    return 0;
}
