#include "dataserver/overlay/ChannelColorTable.h"

#include <algorithm>
#include <new>
#include <string>

using Hold = std::lock_guard<std::mutex>;

namespace {
bool Valid(int channel) { return channel >= 0 && channel <= CChannelColorTable::kLastChannel; }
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

int CChannelColorTable::SetChannelColor(int channel, int colour) {
  if (!Valid(channel)) return 0;
  Hold hold(m_lock);
  const auto index = static_cast<size_t>(channel);
  try {
    while (m_colours.size() <= index) m_colours.push_back(DefaultColor(static_cast<int>(m_colours.size())));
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

int CChannelColorTable::GetChannelName(CSafeString& out, int channel) const {
  if (!Valid(channel)) return 0;
  Hold hold(m_lock);
  const auto index = static_cast<size_t>(channel);
  if (index < m_named.size() && m_named[index]) return out.Assign(m_names[index].c_str());
  return out.Format("Ch%ld", static_cast<long>(channel) + 1);
}

int CChannelColorTable::SetChannelName(int channel, const char* name) {
  if (!Valid(channel)) return 0;
  Hold hold(m_lock);
  const auto index = static_cast<size_t>(channel);
  try {
    if (m_names.size() <= index) {
      m_names.resize(index + 1);
      m_named.resize(index + 1, false);
    }
    m_names[index] = name ? name : "";
  } catch (const std::bad_alloc&) {
    return 0;
  }
  m_named[index] = true;
  return 1;
}

int CChannelColorTable::Reset(int count) {
  if (count < 0) return 0;
  Hold hold(m_lock);
  try {
    m_colours.clear();
    for (int c = 0; c < count && c <= kLastChannel; ++c) m_colours.push_back(DefaultColor(c));
    m_names.clear();
    m_named.clear();
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

int CChannelColorTable::SetUniqueChannelName(int channel, const char* prefix) {
  if (!Valid(channel) || !prefix) return 0;
  const std::string start(prefix);
  long largest = 0;
  {
    Hold hold(m_lock);
    for (size_t i = 0; i < m_names.size(); ++i) {
      if (static_cast<int>(i) == channel || !m_named[i] || m_names[i].compare(0, start.size(), start) != 0) continue;
      const std::string digits = m_names[i].substr(start.size());
      if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
      largest = std::max(largest, std::stol(digits));
    }
  }
  return SetChannelName(channel, (start + std::to_string(largest + 1)).c_str());
}
