#pragma once
// Tests: BSTR allocations that fail as when memory runs out (Bstr.cpp).
namespace yrel::com::testing {
// The next `count` BSTR allocations of any thread fail; 0 ends the fault.
void FailBstrAllocations(int count);
}  // namespace yrel::com::testing
