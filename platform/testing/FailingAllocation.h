#pragma once
// While a FailingAllocation lives, operator new of its thread lets `skip`
// allocations through and then fails `count` of them (all with -1): the
// throwing forms throw std::bad_alloc, the nothrow forms give null. A test
// program that links yrel_failing_allocation has its global operator new
// replaced.
class FailingAllocation {
 public:
  explicit FailingAllocation(int skip = 0, int count = -1);
  ~FailingAllocation();
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;
  // The allocations refused so far.
  int Refused() const;
};
