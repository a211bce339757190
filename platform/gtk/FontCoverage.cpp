/*
 * Asks fontconfig whether at least one font it knows covers a language.
 */
#include "platform/FontCoverage.h"

#include <fontconfig/fontconfig.h>

namespace platform {

bool HasFontForLanguage(const std::string& language) {
    FcPattern* pattern = FcPatternCreate();
    FcLangSet* languages = FcLangSetCreate();
    FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>(language.c_str()));
    // The pattern stores its own copy of the set, so both are destroyed below.
    FcPatternAddLangSet(pattern, FC_LANG, languages);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    // A null configuration means the current one. Only the number of matches counts, not the
    // family names.
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    const bool found = fonts != nullptr && fonts->nfont > 0;
    if (fonts != nullptr) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcLangSetDestroy(languages);
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace platform
