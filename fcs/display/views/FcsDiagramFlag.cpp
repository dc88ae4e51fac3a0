#include "fcs/display/views/FcsDiagramFlag.h"

#include <atomic>

#include "dataserver/foundation/ProfileSettings.h"

namespace {

// Writes of the section so far, counted once each write is stored.
std::atomic<unsigned> g_writes{0};

}  // namespace

long CFcsDiagramFlag::Get() {
  const unsigned writes = g_writes.load(std::memory_order_acquire);
  if (!m_read || writes != m_writesSeen) {
    m_value = GetProfileLong(kSection, m_key, m_default, 0, 1);
    m_writesSeen = writes;
    m_read = true;
  }
  return m_value;
}

BOOL CFcsDiagramFlag::Write(const char* key, long value) {
  const BOOL written = WriteProfileLong(kSection, key, value);
  g_writes.fetch_add(1, std::memory_order_release);
  return written;
}
