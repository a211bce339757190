#pragma once
// Stable, readable names for parameterised cases: each case's `name` field, its words
// joined in CamelCase ("breaks off" -> "BreaksOff"), everything but ASCII letters and
// digits dropped. Passed as the last argument of INSTANTIATE_TEST_SUITE_P.

#include <ostream>
#include <string>
#include <string_view>

namespace testsupport {

// A table's case derives from this; its name comes first in the braces.
struct NamedCase {
    const char* name;
};

// How gtest shows a case in its messages: by its name.
inline void PrintTo(const NamedCase& c, std::ostream* os) {
    *os << c.name;
}

std::string CaseNameOf(std::string_view words);

struct CaseName {
    // info: the testing::TestParamInfo of the case.
    template <class Info>
    std::string operator()(const Info& info) const {
        return CaseNameOf(info.param.name);
    }
};

}  // namespace testsupport
