/*
 * Keeps a colour and a name per channel in two arrays that grow on demand and independently of
 * each other. An index past the end of its array is not an error: the getters then work out the
 * default, so an empty table already answers for each valid channel. Public calls that touch the
 * arrays take one recursive lock, which lets Reset, MakeUniqueChannelName and Deserialize call the
 * other methods while holding it. Serialize writes both arrays as one block, and Deserialize
 * rebuilds them through the ordinary setters.
 */
#include "dataserver/overlay/ChannelColorTable.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "dataserver/foundation/ModuleStrings.h"
#include "platform/base/Cp1252.h"

using Hold = std::lock_guard<std::recursive_mutex>;

namespace {
constexpr UINT kDefaultNamePrefix = 3720;  // "Ch"
constexpr size_t kHeaderSize = 40;
// Both ends are included, so there can be 4097 channels; the count limits in Deserialize are
// kLastChannel + 1 for that reason.
bool Valid(int channel) { return channel >= 0 && channel <= CChannelColorTable::kLastChannel; }
int32_t Get32(const BYTE* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
// Moves the caller's pointer on by four bytes, so the order of the calls in Serialize is the
// layout of the block.
void Put32(BYTE*& p, int32_t v) {
  std::memcpy(p, &v, 4);
  p += 4;
}
}  // namespace

int CChannelColorTable::DefaultColor(int channel) {
  switch (channel) {
    case 0: return 0x0000FF;
    case 1: return 0x00FF00;
    case 2: return 0xFF0000;
    default: return 0xFFFFFF;
  }
}

int CChannelColorTable::GetChannelColor(int channel) const {
  if (!Valid(channel)) return 0;
  Hold hold(m_lock);
  const auto index = static_cast<size_t>(channel);
  return index < m_colours.size() ? m_colours[index] : DefaultColor(channel);
}

// Works on a grown copy and swaps it in, so running out of memory leaves the table as it was.
// Setting channel 4 in an empty table stores red, green, blue, white and then the new colour.
int CChannelColorTable::SetChannelColor(int channel, int colour) {
  if (!Valid(channel)) return 0;
  Hold hold(m_lock);
  const auto index = static_cast<size_t>(channel);
  try {
    if (index >= m_colours.size()) {
      std::vector<int> grown(m_colours);
      while (grown.size() <= index) grown.push_back(DefaultColor(static_cast<int>(grown.size())));
      m_colours.swap(grown);
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  m_colours[index] = colour;
  return 1;
}

int CChannelColorTable::GetColorCount() const {
  Hold hold(m_lock);
  return static_cast<int>(m_colours.size());
}

int CChannelColorTable::GetNameCount() const {
  Hold hold(m_lock);
  return static_cast<int>(m_names.size());
}

int CChannelColorTable::GetChannelName(CSafeString& out, int channel) const {
  if (!Valid(channel)) return 0;
  Hold hold(m_lock);
  const auto index = static_cast<size_t>(channel);
  // The set flag tells a name stored as the empty string, which is returned as such, from a gap
  // that still has its default name.
  if (index < m_names.size() && m_names[index].set) return out.Assign(m_names[index].text.c_str());
  CSafeString prefix;
  LoadModuleString(kDefaultNamePrefix, prefix);
  // Names count from 1 while indexes count from 0: channel 0 becomes the prefix followed by 1.
  return out.Format("%s%ld", static_cast<const char*>(prefix), static_cast<long>(channel) + 1);
}

int CChannelColorTable::SetChannelName(int channel, const char* name) {
  if (!Valid(channel)) return 0;
  Hold hold(m_lock);
  const auto index = static_cast<size_t>(channel);
  try {
    // The entries added below the channel have set == false, so they go on reporting their default
    // names.
    if (m_names.size() <= index) m_names.resize(index + 1);
    m_names[index] = Name{true, name ? name : ""};
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

void CChannelColorTable::Clear() {
  Hold hold(m_lock);
  m_colours.clear();
  m_names.clear();
}

int CChannelColorTable::Reset(int channelCount) {
  Hold hold(m_lock);
  Clear();
  m_singleChannel = channelCount < 2 ? 1 : 0;
  return 1;
}

int CChannelColorTable::MakeUniqueChannelName(int channel, int prefixResource) {
  if (!Valid(channel)) return 0;
  CSafeString prefix;
  if (prefixResource < 0 || !LoadModuleString(static_cast<UINT>(prefixResource), prefix)) return 0;
  const std::string start(static_cast<const char*>(prefix));
  // The largest number found, whatever its sign; none found names it 1.
  long largest = 0;
  bool matched = false;
  {
    Hold hold(m_lock);
    // Entries below the stored size take part with their default names too. With the prefix "Ch"
    // and the others named "Ch1", "Ch7" and "Chart", the last has no digits and is skipped, so the
    // result is "Ch8".
    for (int i = 0; i < static_cast<int>(m_names.size()); ++i) {
      if (i == channel) continue;
      CSafeString name;
      if (!GetChannelName(name, i)) continue;
      const std::string text(static_cast<const char*>(name));
      if (text.size() <= start.size() || text.compare(0, start.size(), start) != 0) continue;
      char* end = nullptr;
      const char* digits = text.c_str() + start.size();
      const long number = std::strtol(digits, &end, 10);
      if (end == digits) continue;
      // The matched flag lets a negative number become the largest: "Ch-3" alone leads to "Ch-2",
      // where a plain comparison with 0 would ignore it.
      if (!matched || number > largest) largest = number;
      matched = true;
    }
  }
  CSafeString name;
  if (!name.Format("%s%ld", start.c_str(), largest + 1)) return 0;
  return SetChannelName(channel, name);
}

// Collects the converted names first, because their lengths decide the size of the block. Ten
// 32-bit header fields come first, then the colours, then each name as a length and its bytes.
// Three colours and the single name "Ch1" take 40 + 12 + 4 + 4 = 60 bytes, with the names at
// offset 52.
BYTE* CChannelColorTable::Serialize(unsigned* size) const {
  Hold hold(m_lock);
  const size_t colours = m_colours.size(), names = m_names.size();
  std::vector<std::string> texts;
  size_t total = kHeaderSize + 4 * colours;
  try {
    for (size_t i = 0; i < names; ++i) {
      CSafeString name;
      if (!GetChannelName(name, static_cast<int>(i))) return nullptr;
      texts.push_back(yrel::platform::Utf8ToCp1252(static_cast<const char*>(name)));
      total += 4 + texts.back().size() + 1;
    }
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  auto* block = static_cast<BYTE*>(std::malloc(total));
  if (!block) return nullptr;
  BYTE* at = block;
  Put32(at, static_cast<int32_t>(total));
  Put32(at, static_cast<int32_t>(colours));
  Put32(at, static_cast<int32_t>(names));
  Put32(at, static_cast<int32_t>(kHeaderSize));
  Put32(at, static_cast<int32_t>(kHeaderSize + 4 * colours));
  Put32(at, m_singleChannel);
  for (int i = 0; i < 4; ++i) Put32(at, 0);
  for (int c : m_colours) Put32(at, c);
  for (const std::string& t : texts) {
    Put32(at, static_cast<int32_t>(t.size() + 1));
    std::memcpy(at, t.c_str(), t.size() + 1);
    at += t.size() + 1;
  }
  if (size) *size = static_cast<unsigned>(total);
  return block;
}

int CChannelColorTable::Deserialize(const void* data, size_t length) {
  Hold hold(m_lock);
  const auto* block = static_cast<const BYTE*>(data);
  auto fail = [&] {
    Clear();
    m_singleChannel = 0;
    return 0;
  };
  // The six fields read below end at byte 24; the four zeros that Serialize writes after them are
  // not needed.
  if (!block || length < 24) return fail();
  m_singleChannel = static_cast<SHORT>(Get32(block + 20));
  const uint32_t total = static_cast<uint32_t>(Get32(block));
  const int32_t colours = Get32(block + 4), names = Get32(block + 8);
  const uint32_t colourAt = static_cast<uint32_t>(Get32(block + 12)), namesAt = static_cast<uint32_t>(Get32(block + 16));
  if (total > length || total < 24 || colours < 0 || names < 0 || colours > kLastChannel + 1 || names > kLastChannel + 1)
    return fail();
  // Offset before difference: the unsigned subtraction would wrap if colourAt were past the end.
  // Dividing the room by 4 avoids a product that could overflow.
  if (colourAt > total || (total - colourAt) / 4 < static_cast<uint32_t>(colours)) return fail();
  Clear();
  for (int32_t c = 0; c < colours; ++c)
    if (!SetChannelColor(c, Get32(block + colourAt + 4 * c))) return fail();
  size_t at = namesAt;
  for (int32_t n = 0; n < names; ++n) {
    if (at > total || total - at < 4) return fail();
    const int32_t len = Get32(block + at);
    at += 4;
    // The stored length includes the closing zero, so "Ch1" has length 4 and an empty name has
    // length 1.
    if (len < 1 || static_cast<uint32_t>(len) > total - at || block[at + len - 1] != 0) return fail();
    const std::string text(reinterpret_cast<const char*>(block + at), static_cast<size_t>(len - 1));
    if (!SetChannelName(n, yrel::platform::Cp1252ToUtf8(text).c_str())) return fail();
    at += static_cast<size_t>(len);
  }
  return 1;
}
