/*
 * Subtracts ticks as unsigned 32-bit values: from 0xFFFFFFF0 to 0x10 is 32 ms.
 */
#include "hardware/core/Timeout.h"

#include "platform/base/Clock.h"

namespace yrel::hardware {

CTimeout::CTimeout(DWORD milliseconds) : start_(GetTickCount()), timeoutMs_(milliseconds) {}

bool CTimeout::IsExpired() const { return DWORD(GetTickCount() - start_) > timeoutMs_; }

}  // namespace yrel::hardware
