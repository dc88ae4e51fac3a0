#pragma once
// IDisplaySettings: the integer settings the rendering engine reads from a
// view's display object: axis reversal, the channel pair of the two-channel
// modes, the region mask and threshold of the mask modes, the label colours
// and the per-channel thresholds (whose tables grow to the channel asked
// for). Without a display the setters do nothing, the getters answer 0 and
// the table setters FALSE.
//
// Ownership and threads: as IDisplayMode.
#include "platform/base/WinTypes.h"

class CImageDisplay;

class IDisplaySettings {
 public:
  static constexpr int kLabelColors = 20;

  explicit IDisplaySettings(CImageDisplay* display = nullptr) : m_display(display) {}
  void Bind(CImageDisplay* display) { m_display = display; }

  void SetReverseX(BOOL on);
  void SetReverseY(BOOL on);
  void SetReverseZ(BOOL on);
  void SetReverseT(BOOL on);
  void SetPairChannel1(int channel);
  void SetPairChannel2(int channel);
  void SetMaskAsOverlay(BOOL on);
  void SetInvertRegion(BOOL on);
  void SetThresholdLow(int value);
  void SetThresholdHigh(int value);
  void SetShowLabels(BOOL on);
  // 1 to kLabelColors.
  void SetLabelColorCount(int count);
  // Index 0 to kLabelColors - 1; others are ignored.
  void SetLabelColor(int index, COLORREF colour);
  void SetHideOverlays(BOOL on);
  void SetOverlayOnly(BOOL on);
  // Channel 0 and up; FALSE when the table cannot grow.
  BOOL SetChannelThresholdLow(int channel, int value);
  BOOL SetChannelThresholdHigh(int channel, int value);
  // The channel's thresholds (0 and 2147483647 beyond the tables).
  BOOL GetChannelThreshold(int channel, int* low, int* high) const;
  // The mask, pair, overlay and mark colours (index 0 to 9).
  BOOL SetDefaultColor(int index, COLORREF colour);

 private:
  CImageDisplay* m_display;
};
