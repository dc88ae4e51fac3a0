#pragma once
// CPixelShiftParameters: the channel shift: ShiftX and ShiftY (pixels,
// -20..20), one use flag per channel (at most 100; setting a flag beyond
// the stored ones grows the list with flags 0), the preview plane and time
// (0-based). Section "PixelShift"; a plain value.
#include <vector>

class CPixelShiftParameters {
 public:
  static constexpr const char* kSection = "PixelShift";
  static constexpr int kMaxChannels = 100;

  CPixelShiftParameters() { LoadFromProfile(); }
  void LoadFromProfile();
  int SaveToProfile() const;

  int GetUseChannel(int index) const;
  // FALSE for an index outside 0..99.
  int SetUseChannel(int index, int use);
  int GetChannelCount() const { return static_cast<int>(m_use.size()); }

  int m_shiftX = 0, m_shiftY = 0;
  int m_previewPlane = 0, m_previewTime = 0;

 private:
  std::vector<int> m_use;
};
