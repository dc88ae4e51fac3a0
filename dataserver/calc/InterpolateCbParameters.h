#pragma once
// CInterpolateCbParameters: the brightness and contrast interpolation along
// a Z stack: per channel 0..14 a start and end brightness and contrast
// (0..1, default 0.5; other indices are refused and read 0.5), the 0-based
// start and end image, the preview plane and time (0-based), and the flags
// Overwrite (write into the source) and IgnoreOutside (0.5 outside the
// range). Only the two flags are kept, in section "InterpolateCB".
class CInterpolateCbParameters {
 public:
  static constexpr const char* kSection = "InterpolateCB";
  static constexpr int kChannels = 15;
  enum Value { kStartBrightness, kEndBrightness, kStartContrast, kEndContrast, kValues };

  CInterpolateCbParameters() { LoadFromProfile(); }
  void LoadFromProfile();
  int SaveToProfile() const;

  double Get(Value value, int channel) const;
  // FALSE for a channel outside 0..14.
  int Set(Value value, int channel, double number);
  // The value for image `image` of the series: the start value before the
  // start image, the end value after the end image (0.5 for both with
  // IgnoreOutside), in between linear for brightness and geometric for
  // contrast (contrasts below 1e-6 count as 1e-6). 0.5 outside channels 0..14.
  double GetBrightness(int channel, int image) const;
  double GetContrast(int channel, int image) const;

  int m_startIndex = 0, m_endIndex = 0;
  int m_previewPlane = 0, m_previewTime = 0;
  int m_overwrite = 0, m_ignoreOutside = 0;

 private:
  double m_values[kValues][kChannels] = {
      {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5},
      {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5},
      {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5},
      {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}};
};
