#pragma once
// CDisplayParameters: the display settings one image view hands to the
// rendering engine with every paint: mode and sub-mode, plane, time point and
// sections, zoom and pan, channel colours, default colours and value ranges.
// The notifying setters call OnChanged with whether the value changed, so the
// owner redraws only when something visible changed.
//
// Owner: the image painter that embeds it; it frees its colour table and
// range arrays when destroyed. Threads: the owner's (the view's) thread only.
#include "platform/base/WinTypes.h"

class CDisplayParameters {
 public:
  CDisplayParameters();
  CDisplayParameters(const CDisplayParameters&) = delete;
  CDisplayParameters& operator=(const CDisplayParameters&) = delete;
  virtual void OnChanged(int changed);
  virtual ~CDisplayParameters();

  int SetChannelColor(int index, COLORREF color);
  COLORREF GetChannelColor(int index) const;
  int GetChannelColorCount() const { return m_colorCount; }

  void SetPlane(int value);
  void SetTimeIndex(int value);
  void SetSectionX(int value);
  void SetSectionY(int value);
  void SetSectionZ(int value);
  void SetFitToWindow(int value);
  void SetFurtherFlag(int value);
  void SetInteger1(int value);
  void SetInteger2(int value);
  void SetInteger3(int value);
  void SetZoomExponentTerm1(int value);
  void SetZoomExponentTerm2(int value);
  void SetRealValue1(double value);
  void SetRealValue2(double value);
  void SetRealValues(double first, double second);
  void SetPan(int x, int y);
  void SetModeFlag(int on);
  void ClearModeFlag(int on);
  // First and end index of the time points, planes, lines and samples to
  // redraw, in the block's order (T, Z, Y, X); only the shown section's two
  // axes limit the redraw.
  void SetPartialUpdate(int firstT, int endT, int firstZ, int endZ, int firstY, int endY, int firstX, int endX);
  void ClearPartialUpdate() { m_partialUpdate = 0; }
  // Corner value of an axis (0 X, 1 Y, 2 Z, 3 T); which 0 first, 1 end.
  int GetCorner(int axis, int which) const { return m_corners[(3 - axis) * 2 + which]; }
  // Horizontal and vertical axis of a section code (sub-mode 0-11; the
  // oblique cut, 12, counts as X and Y).
  static void GetSectionAxes(int section, int* horizontal, int* vertical);

  int GetRangeFirst(int index) const;
  int GetRangeLast(int index) const;
  int SetRangeFirst(int index, int value);
  int SetRangeLast(int index, int value);

  DWORD GetTableValue(int index) const;
  void SetTableValue(int index, DWORD value);
  void SetTableCount(int count);
  int GetTableCount() const { return m_tableCount; }

  int CopyFrom(const CDisplayParameters& other);

  // Display-mode word: bits 0-3 sub-mode, 4-10 mode code, bit 11 a flag that
  // mode changes keep, bits 12-15 data kind.
  static constexpr DWORD kModeFlag = 0x800;

  // Fields, in the block's order (units: image pixels for pan and corners).
  DWORD m_reserved0 = 0;
  DWORD m_word1 = 0;
  int m_axisGroupZoom[4] = {0, 1, 1, 0};  // sub-modes 0-2 and 12, 3-5, 6-8, 9-11
  DWORD m_displayMode = 0;
  int m_furtherFlag = 0;
  int m_fitToWindow = 0;  // 1: fitted keeping aspect; 0: shown at 2^zoom
  int m_partialUpdate = 0;
  COLORREF* m_colors = nullptr;
  int m_colorCount = 0;
  // m_plane is the channel of the single-channel modes; the shown plane is
  // m_sectionZ.
  int m_plane = 0, m_timeIndex = 0, m_sectionX = 0, m_sectionY = 0, m_sectionZ = 0;
  int m_corners[8] = {};  // T, Z, Y, X: first corner, second corner each
  int m_hideOverlays = 0;
  double m_zoom[4] = {1.0, 1.0, 1.0, 1.0};  // one per axis group
  int m_integers[3] = {};
  double m_realValues[2] = {0.0, 0.0};
  int m_zoomTerms[2] = {0, 0};  // the painter's zoom exponent is the second
  int m_panX = 0, m_panY = 0;
  DWORD m_words[2] = {};
  COLORREF m_defaultColors[10] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x0000FF, 0x00FF00,
                                  0xFF0000, 0x0000FF, 0x00FF00, 0x0000FF, 0xFF0000};
  DWORD m_table[20] = {0x0000FF};
  int m_tableCount = 1;  // 1 to 20
  DWORD m_reserved1 = 0;
  int m_defaultRange[4] = {0, 0, 0, 2147483647};
  int* m_rangeFirst = nullptr;
  int* m_rangeLast = nullptr;
  int m_rangeCount = 0;
  DWORD m_word2 = 0;

 private:
  void SetNotified(int& field, int value);
  int GrowRanges(int count);
};
