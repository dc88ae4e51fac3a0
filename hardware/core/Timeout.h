#pragma once
// CTimeout: a millisecond deadline on the platform's tick count, started
// when it is made. Wrapping of the 32-bit tick count is harmless.
#include "platform/base/WinTypes.h"

namespace yrel::hardware {

class CTimeout {
 public:
  explicit CTimeout(DWORD milliseconds);
  // More than the time-out has passed since construction.
  bool IsExpired() const;

 private:
  DWORD start_;
  DWORD timeoutMs_;
};

}  // namespace yrel::hardware
