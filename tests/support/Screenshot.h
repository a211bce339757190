#pragma once
// Pictures of the test's screen for a person to look at: with VARNOSK_TEST_SHOTS set to a
// directory, Screenshot("name") saves the whole screen there as name.png; without it,
// nothing happens.

#include <string>

namespace testsupport {

void Screenshot(const std::string& name);

}  // namespace testsupport
