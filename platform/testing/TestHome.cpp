#include "platform/testing/TestHome.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace yrel::testing {
namespace {
std::string g_home;
}

const std::string& TestHome() { return g_home; }

void SetUpTestHome() {
  if (!g_home.empty()) return;
  std::string pattern = (std::filesystem::temp_directory_path() / "yrel-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create the test home");
  g_home = pattern;
  setenv("YREL_HOME", g_home.c_str(), 1);
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

void TearDownTestHome() {
  if (g_home.empty() || getenv("YREL_KEEP_TEST_HOME")) return;
  std::error_code ignored;
  std::filesystem::remove_all(g_home, ignored);
  g_home.clear();
}

}  // namespace yrel::testing
