#pragma once
// Stable, readable names for parameterised cases: each case's `name` field, its words
// joined in CamelCase ("breaks off" -> "BreaksOff"), everything but ASCII letters and
// digits dropped. Passed as the last argument of INSTANTIATE_TEST_SUITE_P.

#include <string>
#include <string_view>

namespace testsupport {

std::string CaseNameOf(std::string_view words);

struct CaseName {
    // info: the testing::TestParamInfo of the case.
    template <class Info>
    std::string operator()(const Info& info) const {
        return CaseNameOf(info.param.name);
    }
};

}  // namespace testsupport
