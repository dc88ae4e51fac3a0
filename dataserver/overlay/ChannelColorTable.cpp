#include "dataserver/overlay/ChannelColorTable.h"

#include <new>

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
