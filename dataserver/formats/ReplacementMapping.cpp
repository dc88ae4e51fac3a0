/*
 * Maps a reserved temporary file for writing and renames it once unmapped.
 */
#include "dataserver/formats/ReplacementMapping.h"

#include <cstring>

uint8_t* CReplacementMapping::Create(const char* target, uint64_t size) {
  if (!m_file.Create(target)) return nullptr;
  auto* data = static_cast<uint8_t*>(m_mapping.Open(m_file.PosixPath().c_str(), TRUE, TRUE, FALSE, TRUE, 0, size, TRUE));
  if (data) std::memset(data, 0, static_cast<size_t>(size));
  return data;
}

bool CReplacementMapping::Commit() {
  // The view goes first, so the rename does not meet a mapped file.
  m_mapping.Close();
  return m_file.Commit();
}
