/*
 * Keeps one low, high and level count per channel in three vectors of equal length, and fills a
 * toolbar with channel buttons. Rebuild makes a new set from an older one and does the clamping;
 * Store writes what it is given, so its caller must pass values already in range.
 */
#include "dataserver/toolbars/measure/ChannelThresholds.h"

#include <algorithm>
#include <new>

#include "dataserver/foundation/SafeString.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"

// `previous` must be a different object: the vectors are overwritten with zeros before it is read,
// so passing the object itself would lose its thresholds.
bool ChannelThresholds::Rebuild(int count, CImageDataStore* store, const ChannelThresholds& previous) {
  count = std::max(count, 0);
  try {
    m_lows.assign(static_cast<size_t>(count), 0);
    m_highs.assign(static_cast<size_t>(count), 0);
    m_levels.assign(static_cast<size_t>(count), 0);
  } catch (const std::bad_alloc&) {
    // An allocation may fail after some vectors have already grown. Emptying all three keeps their
    // lengths equal, and Count reads only one of them.
    m_lows.clear(), m_highs.clear(), m_levels.clear();
    return false;
  }
  for (int i = 0; i < count; ++i) {
    const bool known = i < previous.Count();
    const int levels = store ? (store->GetGeometry().GetChannelDataType(i) == kImageType12Bit ? 4096 : 256)
                             : (known ? previous.Levels(i) : 4096);
    m_levels[i] = levels;
    m_lows[i] = std::clamp(known ? previous.Low(i) : 0, 0, levels - 1);
    // The start value 4096 lies one above the 12-bit scale and is clamped to its top, 4095, or to
    // 255 for 8-bit data. A known high of 3000 also becomes 255 when its channel turns 8-bit.
    m_highs[i] = std::clamp(known ? previous.High(i) : 4096, 0, levels - 1);
  }
  return true;
}

int ChannelThresholds::Levels(int channel) const {
  return channel >= 0 && channel < Count() ? m_levels[static_cast<size_t>(channel)] : 4096;
}

int ChannelThresholds::Low(int channel) const {
  return channel >= 0 && channel < Count() ? m_lows[static_cast<size_t>(channel)] : 0;
}

int ChannelThresholds::High(int channel) const {
  return channel >= 0 && channel < Count() ? m_highs[static_cast<size_t>(channel)] : kUnknownHigh;
}

void ChannelThresholds::Store(int channel, int low, int high) {
  if (channel < 0 || channel >= Count()) return;
  m_lows[static_cast<size_t>(channel)] = low;
  m_highs[static_cast<size_t>(channel)] = high;
}

bool FillChannelButtons(CKqvToolbarControl& toolbar, CChannelColorTable& table, int count, int commandId) {
  toolbar.RemoveAllButtons();
  if (count < 2) return true;
  for (int i = 0; i < count; ++i) {
    CSafeString name;
    if (!table.GetChannelName(name, i) || !toolbar.AddButtonFromHandle(commandId, nullptr, name, kButtonRadio, kButtonEnabled))
      return false;
  }
  return true;
}
