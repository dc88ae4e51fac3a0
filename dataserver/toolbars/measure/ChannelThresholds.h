#pragma once
// The low and high intensity thresholds of every channel of a measurement
// bar, with the channel's levels (4096 for 12-bit data, else 256). Both
// thresholds always lie in 0 .. levels - 1: they are clamped when a channel
// is added and when its data type changes, so the bar's getters answer what
// its controls show. Plain value owned by its bar.
#include <vector>

class CImageDataStore;
class CChannelColorTable;
class CKqvToolbarControl;

class ChannelThresholds {
 public:
  static constexpr int kUnknownHigh = 2147483647;

  // The thresholds for `count` channels made from `previous`: known
  // channels keep theirs, new ones span the whole scale. The store (or
  // none: the previous levels, 4096 for new channels) gives the levels.
  // FALSE when memory runs out.
  bool Rebuild(int count, CImageDataStore* store, const ChannelThresholds& previous);

  int Count() const { return static_cast<int>(m_levels.size()); }
  // 4096 for a channel outside 0 .. count - 1.
  int Levels(int channel) const;
  // 0 and kUnknownHigh for a channel outside 0 .. count - 1.
  int Low(int channel) const;
  int High(int channel) const;
  // Nothing for a channel outside 0 .. count - 1.
  void Store(int channel, int low, int high);

 private:
  std::vector<int> m_lows, m_highs, m_levels;
};

// Replaces the toolbar's buttons by one radio button `commandId` per channel
// captioned with the channel's name (none for fewer than two channels);
// FALSE when a name or a button cannot be had.
bool FillChannelButtons(CKqvToolbarControl& toolbar, CChannelColorTable& table, int count, int commandId);
