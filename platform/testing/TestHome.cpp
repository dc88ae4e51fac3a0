/*
 * Gives the process its program folder: a test child takes over the one in its environment, any
 * other process creates a new one and exports it. Only the process that created the folder removes
 * it.
 */
#include "platform/testing/TestHome.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/testing/TestChild.h"

namespace yrel::testing {
namespace {
std::string g_home;
bool g_owned = false;  // a child uses its parent's home and leaves it alone
}

const std::string& TestHome() { return g_home; }

void SetUpTestHome() {
  if (!g_home.empty()) return;
  const char* inherited = getenv("YREL_HOME");
  if (IsTestChild() && inherited && *inherited) {
    g_home = inherited;
    return;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "yrel-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so the pattern then holds the real path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create the test home");
  g_home = pattern;
  g_owned = true;
  setenv("YREL_HOME", g_home.c_str(), 1);
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

void TearDownTestHome() {
  if (g_home.empty() || !g_owned || getenv("YREL_KEEP_TEST_HOME")) return;
  // With an error code, a failed removal does not throw at the end of the run.
  std::error_code ignored;
  std::filesystem::remove_all(g_home, ignored);
  g_home.clear();
}

}  // namespace yrel::testing
