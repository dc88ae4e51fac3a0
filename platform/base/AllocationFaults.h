#pragma once
// Named places where a library allocates an object whose failure it must
// answer (a "Low on memory" report, a refused start). Out of memory cannot be
// had on demand, so a test arms a place to fail its next allocations; the
// table lives in the base library, so a test reaches a place inside a server
// library it has loaded. Any thread.
#include <new>

namespace yrel::platform {

// The next `count` CheckAllocation(site) calls, after `skip` that pass,
// throw std::bad_alloc; a count of 0 disarms the place.
void FailAllocations(const char* site, int count, int skip = 0);
// Throws std::bad_alloc while failures are armed for site; called by the
// owner just before it allocates, inside the same handler as the allocation.
void CheckAllocation(const char* site);

}  // namespace yrel::platform
