#include "dataserver/document/ViewBuffer.h"

#include <algorithm>
#include <new>

BYTE* CViewBuffer::Reserve(size_t bytes) {
  try {
    if (m_bytes.size() < bytes) m_bytes.resize(bytes);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  std::fill_n(m_bytes.begin(), bytes, BYTE{0});
  // A request for nothing still gets a place to point at.
  if (m_bytes.empty()) m_bytes.resize(1);
  return m_bytes.data();
}
