#pragma once
// Whether a thread has a message queue, asked without making one.
#include "platform/base/WinTypes.h"

namespace yrel::platform {

// The calling thread's id as PostThreadMessage uses it, or 0 when the
// thread has no message queue (none is made).
DWORD ExistingQueueThreadId();

}  // namespace yrel::platform
