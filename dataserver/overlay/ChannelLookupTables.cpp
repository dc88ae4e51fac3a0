#include "dataserver/overlay/ChannelLookupTables.h"

#include <cstring>
#include <new>

#include "dataserver/foundation/MessageReporter.h"

namespace {
constexpr DWORD kMsgInvalidLookupTable = 0x12000CEDu;  // "Invalid parameter for lookup table."
}  // namespace

using Hold = std::lock_guard<std::mutex>;

CChannelLookupTables::Tables CChannelLookupTables::Identity() {
  Tables t;
  for (int i = 0; i < 4096; ++i) t.master[i] = static_cast<WORD>(i);
  t.Derive();
  return t;
}

// An 8-bit value v widened to v * 4095 / 255 comes back as v by the shift.
void CChannelLookupTables::Tables::Derive() {
  for (int i = 0; i < 4096; ++i) table16[i] = static_cast<BYTE>(master[i] >> 4);
  for (int v = 0; v < 256; ++v) table8[v] = static_cast<BYTE>(master[v << 4] >> 4);
}

bool CChannelLookupTables::Reach(int channel) {
  if (static_cast<size_t>(channel) < m_channels.size()) return true;
  try {
    m_channels.resize(static_cast<size_t>(channel) + 1, Identity());
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

BOOL CChannelLookupTables::IsIdentity(int channel) const {
  Hold hold(m_lock);
  auto ramp = [](const Tables& t) {
    for (int v = 0; v < 256; ++v)
      if (t.table8[v] != v) return false;
    for (int i = 0; i < 4096; ++i)
      if (t.table16[i] != (i >> 4)) return false;
    return true;
  };
  if (channel < 0) {
    for (const Tables& t : m_channels)
      if (!ramp(t)) return FALSE;
    return TRUE;
  }
  return static_cast<size_t>(channel) >= m_channels.size() || ramp(m_channels[static_cast<size_t>(channel)]);
}

int CChannelLookupTables::CopyOut(int channel, void* out, int which) {
  if (!out || channel < 0) {
    ReportMessage(kMsgInvalidLookupTable);
    return 0;
  }
  Hold hold(m_lock);
  if (!Reach(channel)) {
    ReportMessage(kMsgLowOnMemory);
    return 0;
  }
  const Tables& t = m_channels[static_cast<size_t>(channel)];
  if (which == 0) std::memcpy(out, t.table8, sizeof t.table8);
  if (which == 1) std::memcpy(out, t.table16, sizeof t.table16);
  if (which == 2) std::memcpy(out, t.master, sizeof t.master);
  return 1;
}

int CChannelLookupTables::GetTable8(int channel, BYTE* out, int) { return CopyOut(channel, out, 0); }
int CChannelLookupTables::GetTable12To8(int channel, BYTE* out, int) { return CopyOut(channel, out, 1); }
int CChannelLookupTables::GetTable16(int channel, WORD* out, int) { return CopyOut(channel, out, 2); }

BOOL CChannelLookupTables::SetFromColorMap(const WORD* red, const WORD* green, const WORD* blue) {
  if (!red || !green || !blue) return FALSE;
  const WORD* in[3] = {red, green, blue};
  bool high = false;
  for (const WORD* map : in)
    for (int i = 0; i < 256; ++i) high = high || (map[i] >> 8) != 0;
  BYTE tables[3][256];
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 256; ++i) tables[c][i] = static_cast<BYTE>(high ? in[c][i] >> 8 : in[c][i] & 0xFF);
  return SetRgbPalette(tables[0], tables[1], tables[2]);
}

BOOL CChannelLookupTables::FillColorMap(WORD* red, WORD* green, WORD* blue) {
  BYTE tables[3][256];
  if (!red || !green || !blue || !GetRgbPalette(tables[0], tables[1], tables[2])) return FALSE;
  WORD* out[3] = {red, green, blue};
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 256; ++i) out[c][i] = static_cast<WORD>(tables[c][i] * 257);
  return TRUE;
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

BOOL CChannelLookupTables::SetChannelColor(int channel, COLORREF color) {
  Hold hold(m_lock);
  if (channel < 0 || !Reach(channel)) return FALSE;
  m_channels[static_cast<size_t>(channel)].color = color;
  return TRUE;
}

COLORREF CChannelLookupTables::GetChannelColor(int channel) const {
  Hold hold(m_lock);
  if (channel < 0 || static_cast<size_t>(channel) >= m_channels.size()) return 0;
  return m_channels[static_cast<size_t>(channel)].color;
}

BOOL CChannelLookupTables::SetTable8(int channel, const BYTE* table256) {
  Hold hold(m_lock);
  if (!table256 || channel < 0 || static_cast<size_t>(channel) >= m_channels.size()) return FALSE;
  Tables& t = m_channels[static_cast<size_t>(channel)];
  for (int i = 0; i < 4096; ++i) t.master[i] = Widen(table256[i >> 4]);
  t.Derive();
  return TRUE;
}

BOOL CChannelLookupTables::SetTable16(int channel, const BYTE* table4096) {
  Hold hold(m_lock);
  if (!table4096 || channel < 0 || static_cast<size_t>(channel) >= m_channels.size()) return FALSE;
  Tables& t = m_channels[static_cast<size_t>(channel)];
  for (int i = 0; i < 4096; ++i) t.master[i] = Widen(table4096[i]);
  t.Derive();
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
    // The 12-bit table follows the 8-bit one, each 8-bit step spread over 16 entries.
    for (int i = 0; i < 4096; ++i) m_channels[c].master[i] = Widen(in[c][i >> 4]);
    m_channels[c].Derive();
  }
  return TRUE;
}
