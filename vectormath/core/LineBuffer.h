#pragma once
// CLineBuffer: the VARIANT of one line or mask a recording or overlay
// returned: a one-dimensional SAFEARRAY held directly or through a
// by-reference VARIANT. The VARIANT is cleared when the buffer goes, so
// every array handed out is destroyed before a method returns.
//
// Owner: the method that asked for the line; one thread.
#include "platform/com/Variant.h"

class CLineBuffer {
 public:
  CLineBuffer();
  ~CLineBuffer();
  CLineBuffer(const CLineBuffer&) = delete;
  CLineBuffer& operator=(const CLineBuffer&) = delete;

  // Where the callee writes the VARIANT.
  VARIANT* Out() { return &m_value; }
  // The held array's data when it is one-dimensional and holds at least
  // bytes bytes (element size x element count), else null. The data stay
  // locked until the buffer goes.
  const void* Data(long long bytes);

 private:
  VARIANT m_value;
  SAFEARRAY* m_locked = nullptr;
};
