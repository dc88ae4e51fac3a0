#pragma once
// While a FailingWorkerAllocation lives, every operator new of any thread
// but the one that made it throws std::bad_alloc (this test program
// replaces the global operator new).
class FailingWorkerAllocation {
 public:
  FailingWorkerAllocation();
  ~FailingWorkerAllocation();
};
