#pragma once
// Tests: BSTR allocations that fail as when memory runs out (Bstr.cpp).
namespace yrel::com::testing {
// The next `count` BSTR allocations of the calling thread fail; 0 ends the
// fault. Other threads' allocations are not touched.
void FailBstrAllocations(int count);
}  // namespace yrel::com::testing
