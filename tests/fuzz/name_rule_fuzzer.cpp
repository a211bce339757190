// The scripting object's name rule: names recognised by their first three characters,
// each name its own allocation of exactly its length, so that reading past a short one
// shows. The input is UTF-16 code units; a 0 unit ends a name.

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzCheck.h"
#include "browser/ImpIDispatch.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char16_t> units(size / 2);
    if (!units.empty()) std::memcpy(units.data(), data, units.size() * 2);
    std::vector<std::unique_ptr<char16_t[]>> names;
    std::vector<std::size_t> lengths;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= units.size(); ++i) {
        if (i < units.size() && units[i] != 0) continue;
        const std::size_t n = i - start;
        names.emplace_back(new char16_t[n + 1]);
        std::copy_n(units.begin() + static_cast<std::ptrdiff_t>(start), n, names.back().get());
        names.back()[n] = 0;
        lengths.push_back(n);
        start = i + 1;
    }
    std::vector<const char16_t*> pointers;
    for (const auto& name : names) pointers.push_back(name.get());
    std::vector<DISPID> ids(names.size(), 0);

    CImpIDispatch external;
    const HRESULT hr =
        external.GetIDsOfNames(IID_NULL, pointers.data(), static_cast<UINT>(pointers.size()),
                               LOCALE_USER_DEFAULT, ids.data());
    bool allKnown = true;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const DISPID id = ids[i];
        FUZZ_CHECK(id == CImpIDispatch::DISPID_XXYYZZ || id == CImpIDispatch::DISPID_APPLOGIN ||
                   id == DISPID_UNKNOWN);
        if (lengths[i] < 3) FUZZ_CHECK(id == DISPID_UNKNOWN);
        const std::u16string_view name(names[i].get(), lengths[i]);
        if (name.substr(0, 3) == u"xxy") FUZZ_CHECK(id == CImpIDispatch::DISPID_XXYYZZ);
        if (name.substr(0, 3) == u"App") FUZZ_CHECK(id == CImpIDispatch::DISPID_APPLOGIN);
        allKnown = allKnown && id != DISPID_UNKNOWN;
    }
    FUZZ_CHECK((hr == S_OK) == allKnown);
    FUZZ_CHECK(allKnown || hr == DISP_E_UNKNOWNNAME);
    return 0;
}
