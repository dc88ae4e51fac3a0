#pragma once
// While one lives, the database engine cannot start: it is shut down and
// given a memory allocator whose start fails, so the next database opened
// or made finds no engine. The engine's own allocator returns, and the engine
// starts again, when it ends. No database may be open across its life.
#include <memory>

namespace yrel::dao::testing {

class EngineStartFailure {
 public:
  EngineStartFailure();
  ~EngineStartFailure();
  EngineStartFailure(const EngineStartFailure&) = delete;
  EngineStartFailure& operator=(const EngineStartFailure&) = delete;

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

}  // namespace yrel::dao::testing
