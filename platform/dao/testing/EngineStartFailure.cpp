#include "platform/dao/testing/EngineStartFailure.h"

#include <sqlite3.h>

namespace yrel::dao::testing {

namespace {
int FailToStart(void*) { return SQLITE_NOMEM; }
}  // namespace

struct EngineStartFailure::Saved {
  sqlite3_mem_methods methods{};
};

EngineStartFailure::EngineStartFailure() : saved_(std::make_unique<Saved>()) {
  // Started once first, so that the allocator read back is the engine's own.
  sqlite3_initialize();
  sqlite3_shutdown();
  sqlite3_config(SQLITE_CONFIG_GETMALLOC, &saved_->methods);
  sqlite3_mem_methods failing = saved_->methods;
  failing.xInit = FailToStart;
  sqlite3_config(SQLITE_CONFIG_MALLOC, &failing);
}

EngineStartFailure::~EngineStartFailure() {
  sqlite3_shutdown();
  sqlite3_config(SQLITE_CONFIG_MALLOC, &saved_->methods);
  sqlite3_initialize();
}

}  // namespace yrel::dao::testing
