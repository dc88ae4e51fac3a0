#pragma once
// While a FailingAllocation lives, operator new of its thread lets `skip`
// allocations through and then fails `count` of them (all with -1): the
// throwing forms throw std::bad_alloc, the nothrow forms give null. This
// test program replaces the global operator new.
class FailingAllocation {
 public:
  explicit FailingAllocation(int skip = 0, int count = -1);
  ~FailingAllocation();
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;
  // The allocations refused so far.
  int Refused() const;
};
