#include "dataserver/overlay/ChannelLookupTables.h"

#include <cstring>
#include <new>

using Hold = std::lock_guard<std::mutex>;

CChannelLookupTables::Tables CChannelLookupTables::Identity() {
  Tables t;
  for (int i = 0; i < 256; ++i) t.table8[i] = static_cast<BYTE>(i);
  for (int i = 0; i < 4096; ++i) t.table16[i] = static_cast<BYTE>(i >> 4);
  return t;
}

int CChannelLookupTables::SetChannelCount(int n) {
  if (n < 0) return 0;
  Hold hold(m_lock);
  try {
    m_channels.resize(static_cast<size_t>(n), Identity());
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

int CChannelLookupTables::GetChannelCount() const {
  Hold hold(m_lock);
  return static_cast<int>(m_channels.size());
}

int CChannelLookupTables::MapSample8(int channel, int value) const {
  Hold hold(m_lock);
  if (channel < 0 || static_cast<size_t>(channel) >= m_channels.size()) return value;
  return m_channels[static_cast<size_t>(channel)].table8[value & 0xFF];
}

int CChannelLookupTables::MapSample16(int channel, int value) const {
  Hold hold(m_lock);
  if (channel < 0 || static_cast<size_t>(channel) >= m_channels.size()) return value;
  const int index = value < 0 ? 0 : value > 4095 ? 4095 : value;
  return m_channels[static_cast<size_t>(channel)].table16[index];
}

BOOL CChannelLookupTables::SetTable8(int channel, const BYTE* table256) {
  Hold hold(m_lock);
  if (!table256 || channel < 0 || static_cast<size_t>(channel) >= m_channels.size()) return FALSE;
  std::memcpy(m_channels[static_cast<size_t>(channel)].table8, table256, 256);
  return TRUE;
}

BOOL CChannelLookupTables::SetTable16(int channel, const BYTE* table4096) {
  Hold hold(m_lock);
  if (!table4096 || channel < 0 || static_cast<size_t>(channel) >= m_channels.size()) return FALSE;
  std::memcpy(m_channels[static_cast<size_t>(channel)].table16, table4096, 4096);
  return TRUE;
}

BOOL CChannelLookupTables::GetRgbPalette(BYTE* red, BYTE* green, BYTE* blue) const {
  if (!red || !green || !blue) return FALSE;
  Hold hold(m_lock);
  BYTE* out[3] = {red, green, blue};
  for (size_t c = 0; c < 3; ++c) {
    if (c < m_channels.size())
      std::memcpy(out[c], m_channels[c].table8, 256);
    else
      std::memcpy(out[c], Identity().table8, 256);
  }
  return TRUE;
}

BOOL CChannelLookupTables::SetRgbPalette(const BYTE* red, const BYTE* green, const BYTE* blue) {
  if (!red || !green || !blue) return FALSE;
  Hold hold(m_lock);
  try {
    m_channels.resize(3, Identity());
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  const BYTE* in[3] = {red, green, blue};
  for (size_t c = 0; c < 3; ++c) {
    std::memcpy(m_channels[c].table8, in[c], 256);
    // The 12-bit table follows the 8-bit one, each 8-bit step spread over 16 entries.
    for (int i = 0; i < 4096; ++i) m_channels[c].table16[i] = in[c][i >> 4];
  }
  return TRUE;
}
