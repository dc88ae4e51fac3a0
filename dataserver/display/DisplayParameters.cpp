/*
 * Holds the settings of a display: channel colours, index ranges, section positions, zoom terms
 * and mode bits. Many setters report to OnChanged, before they store the value, whether it makes a
 * difference. Colours and ranges live in heap arrays that grow when an index past their end is
 * set, and reading past the end yields a default. CopyFrom takes over settings from another object
 * without calling OnChanged.
 */
#include "dataserver/display/DisplayParameters.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kRangeLastDefault = 2147483647;
constexpr double kRealTolerance = 0.01;

// Grows a heap array of ints to count entries, the new ones set to fill.
int* GrowInts(int* array, int oldCount, int count, int fill) {
  auto* grown = static_cast<int*>(std::realloc(array, sizeof(int) * static_cast<size_t>(count)));
  if (!grown) return nullptr;
  for (int i = oldCount; i < count; ++i) grown[i] = fill;
  return grown;
}

}  // namespace

CDisplayParameters::CDisplayParameters() = default;

CDisplayParameters::~CDisplayParameters() {
  std::free(m_colors);
  std::free(m_rangeFirst);
  std::free(m_rangeLast);
}

// Does nothing here. The setters pass 1 for a change and 0 for none, and the field still has its
// old value during the call.
void CDisplayParameters::OnChanged(int) {}

int CDisplayParameters::SetChannelColor(int index, COLORREF color) {
  if (index < 0) return 0;
  // Setting index 5 in an empty array creates six entries, the first five of them 0. The members
  // change only after the allocation has succeeded, so a failure keeps the old colours.
  if (index >= m_colorCount) {
    auto* grown = static_cast<COLORREF*>(std::realloc(m_colors, sizeof(COLORREF) * static_cast<size_t>(index + 1)));
    if (!grown) return 0;
    for (int i = m_colorCount; i <= index; ++i) grown[i] = 0;
    m_colors = grown;
    m_colorCount = index + 1;
  }
  m_colors[index] = color;
  return 1;
}

COLORREF CDisplayParameters::GetChannelColor(int index) const {
  return index >= 0 && index < m_colorCount ? m_colors[index] : 0;
}

void CDisplayParameters::SetNotified(int& field, int value) {
  // Called for an equal value too, with 0, so a call alone does not mean a change.
  OnChanged(field != value ? 1 : 0);
  field = value;
}

void CDisplayParameters::SetPlane(int value) { SetNotified(m_plane, value); }
void CDisplayParameters::SetTimeIndex(int value) { SetNotified(m_timeIndex, value); }
void CDisplayParameters::SetSectionX(int value) { SetNotified(m_sectionX, value); }
void CDisplayParameters::SetSectionY(int value) { SetNotified(m_sectionY, value); }
void CDisplayParameters::SetSectionZ(int value) { SetNotified(m_sectionZ, value); }
void CDisplayParameters::SetFitToWindow(int value) { SetNotified(m_fitToWindow, value); }
void CDisplayParameters::SetFurtherFlag(int value) { SetNotified(m_furtherFlag, value); }
void CDisplayParameters::SetInteger1(int value) { SetNotified(m_integers[0], value); }
void CDisplayParameters::SetInteger2(int value) { SetNotified(m_integers[1], value); }
void CDisplayParameters::SetInteger3(int value) { SetNotified(m_integers[2], value); }

void CDisplayParameters::SetZoomExponentTerm1(int value) {
  // Only a change of the sum's sign counts as a change. With terms 2 and -1, a new first term of 5
  // reports 0, while a new first term of 0 makes the sum -1 and reports 1.
  const bool before = m_zoomTerms[0] + m_zoomTerms[1] < 0;
  const bool after = value + m_zoomTerms[1] < 0;
  OnChanged(before != after ? 1 : 0);
  m_zoomTerms[0] = value;
}

void CDisplayParameters::SetZoomExponentTerm2(int value) {
  const bool before = m_zoomTerms[0] + m_zoomTerms[1] < 0;
  const bool after = m_zoomTerms[0] + value < 0;
  OnChanged(before != after ? 1 : 0);
  m_zoomTerms[1] = value;
}

void CDisplayParameters::SetRealValue1(double value) {
  // A difference within the tolerance is not stored either, so small steps add up against the
  // stored value: from 1.0, 1.006 is dropped and a following 1.012 is taken.
  if (std::fabs(value - m_realValues[0]) > kRealTolerance) {
    OnChanged(1);
    m_realValues[0] = value;
  }
}

void CDisplayParameters::SetRealValue2(double value) {
  if (std::fabs(value - m_realValues[1]) > kRealTolerance) {
    OnChanged(1);
    m_realValues[1] = value;
  }
}

// Unlike the single setters, this compares exactly, stores both values in any case and calls
// OnChanged twice.
void CDisplayParameters::SetRealValues(double first, double second) {
  OnChanged(first != m_realValues[0] ? 1 : 0);
  OnChanged(second != m_realValues[1] ? 1 : 0);
  m_realValues[0] = first;
  m_realValues[1] = second;
  // Keeps the mode flag alone from the old mode and replaces the other bits by 12.
  m_displayMode = (m_displayMode & kModeFlag) | 12;
}

void CDisplayParameters::SetPan(int x, int y) {
  m_panX = x;
  m_panY = y;
}

void CDisplayParameters::SetModeFlag(int on) {
  const DWORD updated = on ? (m_displayMode | kModeFlag) : (m_displayMode & ~kModeFlag);
  OnChanged(updated != m_displayMode ? 1 : 0);
  m_displayMode = updated;
}

// The inverse of SetModeFlag: a nonzero argument clears the flag, and zero sets it.
void CDisplayParameters::ClearModeFlag(int on) { SetModeFlag(on ? 0 : 1); }

void CDisplayParameters::SetPartialUpdate(int firstT, int endT, int firstZ, int endZ, int firstY, int endY,
                                          int firstX, int endX) {
  // The order of the eight values, first and end for T, Z, Y and X, is the layout of m_corners;
  // readers of that array depend on it.
  const int corners[8] = {firstT, endT, firstZ, endZ, firstY, endY, firstX, endX};
  std::memcpy(m_corners, corners, sizeof corners);
  m_partialUpdate = 1;
}

void CDisplayParameters::GetSectionAxes(int section, int* horizontal, int* vertical) {
  // Lists the ordered pairs of two different axes out of four, grouped by the horizontal one:
  // section 7 gives 2 and 1. Unknown sections get the axes of section 0.
  static constexpr int kAxes[12][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 2}, {1, 3},
                                       {2, 0}, {2, 1}, {2, 3}, {3, 0}, {3, 1}, {3, 2}};
  const bool known = section >= 0 && section < 12;
  *horizontal = known ? kAxes[section][0] : 0;
  *vertical = known ? kAxes[section][1] : 1;
}

int CDisplayParameters::GetRangeFirst(int index) const {
  return index >= 0 && index < m_rangeCount ? m_rangeFirst[index] : 0;
}

int CDisplayParameters::GetRangeLast(int index) const {
  return index >= 0 && index < m_rangeCount ? m_rangeLast[index] : kRangeLastDefault;
}

// The count is raised only once both arrays have grown. If the second allocation fails, the first
// array is merely longer than the count says, and the next attempt resizes and fills it again.
int CDisplayParameters::GrowRanges(int count) {
  if (count <= m_rangeCount) return 1;
  int* first = GrowInts(m_rangeFirst, m_rangeCount, count, 0);
  if (!first) return 0;
  m_rangeFirst = first;
  int* last = GrowInts(m_rangeLast, m_rangeCount, count, kRangeLastDefault);
  if (!last) return 0;
  m_rangeLast = last;
  m_rangeCount = count;
  return 1;
}

int CDisplayParameters::SetRangeFirst(int index, int value) {
  // Growing adds an entry to both arrays, so an index that has only its first value set reads
  // 2147483647 as its last.
  if (index < 0 || !GrowRanges(index + 1)) return 0;
  m_rangeFirst[index] = value;
  return 1;
}

int CDisplayParameters::SetRangeLast(int index, int value) {
  if (index < 0 || !GrowRanges(index + 1)) return 0;
  m_rangeLast[index] = value;
  return 1;
}

DWORD CDisplayParameters::GetTableValue(int index) const { return index >= 0 && index < 20 ? m_table[index] : 0; }

void CDisplayParameters::SetTableValue(int index, DWORD value) {
  if (index >= 0 && index < 20) m_table[index] = value;
}

// Keeps the count from 1 to 20, the number of entries the table accessors accept: 0 becomes 1 and
// 25 becomes 20.
void CDisplayParameters::SetTableCount(int count) { m_tableCount = count < 1 ? 1 : (count > 20 ? 20 : count); }

int CDisplayParameters::CopyFrom(const CDisplayParameters& other) {
  if (&other == this) return 1;
  COLORREF* colors = nullptr;
  if (other.m_colorCount > 0) {
    // Allocated before anything is changed, so that a failure returns 0 with this object as it
    // was. An empty source leaves the pointer null and the count 0.
    colors = static_cast<COLORREF*>(std::malloc(sizeof(COLORREF) * static_cast<size_t>(other.m_colorCount)));
    if (!colors) return 0;
    std::memcpy(colors, other.m_colors, sizeof(COLORREF) * static_cast<size_t>(other.m_colorCount));
  }
  std::free(m_colors);
  m_colors = colors;
  m_colorCount = other.m_colorCount;
  m_word1 = other.m_word1;
  for (int i = 0; i < 3; ++i) m_axisGroupZoom[i] = other.m_axisGroupZoom[i];
  m_displayMode = other.m_displayMode;
  m_furtherFlag = other.m_furtherFlag;
  m_fitToWindow = other.m_fitToWindow;
  m_partialUpdate = other.m_partialUpdate;
  m_plane = other.m_plane;
  m_timeIndex = other.m_timeIndex;
  m_sectionX = other.m_sectionX;
  m_sectionY = other.m_sectionY;
  m_sectionZ = other.m_sectionZ;
  std::memcpy(m_corners, other.m_corners, sizeof m_corners);
  m_hideOverlays = other.m_hideOverlays;
  std::memcpy(m_zoom, other.m_zoom, sizeof m_zoom);
  std::memcpy(m_integers, other.m_integers, sizeof m_integers);
  std::memcpy(m_realValues, other.m_realValues, sizeof m_realValues);
  std::memcpy(m_zoomTerms, other.m_zoomTerms, sizeof m_zoomTerms);
  m_panX = other.m_panX;
  m_panY = other.m_panY;
  std::memcpy(m_words, other.m_words, sizeof m_words);
  std::memcpy(m_defaultColors, other.m_defaultColors, sizeof(COLORREF) * 8);
  std::memcpy(m_defaultRange, other.m_defaultRange, sizeof m_defaultRange);
  return 1;
}
