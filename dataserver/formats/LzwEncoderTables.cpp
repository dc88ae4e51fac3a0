/*
 * Fills the whole string table once in Prepare; later cleaning visits just the indexes that Set
 * has listed, so entries must be changed through Set alone.
 */
#include "dataserver/formats/LzwEncoderTables.h"

#include <algorithm>
#include <new>

BOOL CLzwEncoderTables::Prepare() {
  if (!m_strings) m_strings.reset(new (std::nothrow) uint16_t[256 * kCodeCount]);
  if (!m_used) m_used.reset(new (std::nothrow) uint32_t[kCodeCount]);
  if (!m_strings || !m_used) return FALSE;
  std::fill_n(m_strings.get(), 256 * kCodeCount, kUnused);
  m_usedCount = 0;
  return TRUE;
}

void CLzwEncoderTables::ResetUsed() {
  for (int i = 0; i < m_usedCount; ++i) m_strings[m_used[i]] = kUnused;
  m_usedCount = 0;
}
