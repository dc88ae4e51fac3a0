#pragma once
// While a FailingAllocation lives, every operator new of its thread throws
// std::bad_alloc (this test program replaces the global operator new).
class FailingAllocation {
 public:
  FailingAllocation();
  ~FailingAllocation();
};
