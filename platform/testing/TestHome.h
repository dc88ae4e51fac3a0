#pragma once
// Every test process runs with a program folder of its own: a fresh temporary
// $YREL_HOME (registry hives, settings, TEMP, bin ...) removed when it ends.
#include <string>

namespace yrel::testing {

// The POSIX path of this process's program folder (no trailing slash).
const std::string& TestHome();

// Creates the test home and points $YREL_HOME at it; called by the test main.
void SetUpTestHome();

// Removes the test home unless $YREL_KEEP_TEST_HOME is set.
void TearDownTestHome();

}  // namespace yrel::testing
