#pragma once
// Memory grants: where a library hands an address over as a 32-bit number,
// it hands over the id of a grant instead, a handle of the process-wide
// table, and the receiver turns it back into the address. A stale or foreign
// id is refused.
#include <cstddef>
#include <cstdint>

#include "platform/base/WinTypes.h"

namespace yrel::platform {

// The id of a grant of `size` bytes at `base`; 0 when none can be made.
uint32_t GrantMemory(void* base, size_t size);
// The granted address and size, or null for an id that is not a live grant.
void* GrantedMemory(uint32_t id, size_t* size);
// Ends a grant; false when the id was not one.
bool RevokeMemory(uint32_t id);

}  // namespace yrel::platform
