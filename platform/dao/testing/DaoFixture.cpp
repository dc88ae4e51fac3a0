/*
 * Names and builds the test database files; one atomic counter serves all stems, so two calls
 * never share a number, even from different threads.
 */
#include "platform/dao/testing/DaoFixture.h"

#include <atomic>

#include "platform/dao/DatabaseScript.h"
#include "platform/testing/TestHome.h"

namespace yrel::dao::testing {

std::string NewTestDatabasePath(const std::string& stem) {
  static std::atomic<int> counter{0};
  return yrel::testing::TestHome() + "/" + stem + std::to_string(++counter) + ".mdb";
}

void BuildDatabase(const std::string& path, const std::string& script) { CreateDatabaseFromScript(path, script); }

}  // namespace yrel::dao::testing
