#pragma once
// The RPC run-time's identifier functions, as the library "Rpcrt4.dll"
// offers them (that name loads the base library). UuidCreateSequential
// gives a time-based UUID whose node bytes (10 to 15) are the hardware
// address of the first network interface, or random bytes with
// RPC_S_UUID_LOCAL_ONLY when the machine has none; UuidCreate gives a random
// UUID. A UUID has the layout of a GUID (platform/com/Guid.h). Any thread.
#include "platform/base/WinTypes.h"

struct _GUID;
typedef struct _GUID UUID;
typedef LONG RPC_STATUS;

#define RPC_S_OK 0L
#define RPC_S_INVALID_ARG 87L
#define RPC_S_UUID_LOCAL_ONLY 1824L

// C linkage: code that loads "Rpcrt4.dll" finds them with GetProcAddress.
extern "C" RPC_STATUS UuidCreateSequential(UUID* uuid);
extern "C" RPC_STATUS UuidCreate(UUID* uuid);

namespace yrel::platform {
// Tests: the node UuidCreateSequential uses from now on (6 bytes; null: the
// machine has no network interface); ResetUuidNode goes back to the
// machine's own.
void SetUuidNode(const BYTE* node);
void ResetUuidNode();
// The path of the library that "Rpcrt4.dll" names.
const char* RpcLibraryPath();
}  // namespace yrel::platform
