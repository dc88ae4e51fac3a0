#pragma once
// CViewBuffer: scratch memory the views of one image window share for short
// work on the user-interface thread (a row of pixels, a line of samples
// under the cursor). It grows on demand and never shrinks; what a request
// returns stays valid until the next request.
//
// Ownership: the view manager makes it on the first request and deletes it
// with itself; the views only borrow it. Threads: the user-interface thread.
#include <cstddef>
#include <vector>

#include "platform/base/WinTypes.h"

class CViewBuffer {
 public:
  // At least `bytes` bytes, zeroed; null when they cannot be had.
  BYTE* Reserve(size_t bytes);
  // The bytes held now.
  size_t GetSize() const { return m_bytes.size(); }

 private:
  std::vector<BYTE> m_bytes;
};
