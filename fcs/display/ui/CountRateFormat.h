#pragma once
// What the count-rate window shows of one value, window-free: its text by
// display type and unit, the decade labels and colours of the level bars,
// the filled part of each bar segment, and the decade edits' coupling.
//
// Any thread; plain functions.
#include <string>
#include <vector>

#include "platform/win/gdi/WinGdi.h"

namespace count_rate {

enum DisplayType { kCountRate = 0, kCorrelation = 1, kCountsPerMolecule = 2 };
enum Unit { kHz = 0, kKHz = 1 };
inline constexpr int kDecades = 8;  // indices 0 (1) .. 7 (10M)

// The value's text: "%.3lf" for the correlation, else whole hertz or
// kilohertz with 3, 2, 1 or 0 decimals below 1e3, 1e4, 1e5 Hz and above.
std::string FormatValue(int displayType, int unit, double value);

// "1", "10", "100", "1k" ... "10M"; empty outside 0..7.
const char* DecadeLabel(int decade);
// The fill of the segment whose lower decade is the index (0..6).
COLORREF DecadeColour(int decade);

// One segment of a level bar: its rectangle and how far from its left it is
// filled (0 .. width).
struct BarSegment {
  int decade;
  RECT rect;
  int filled;
};
// The segments of the inner rectangle for decades start..end; none when
// start is not below end. Non-finite and negative values fill nothing.
std::vector<BarSegment> LayoutBar(double value, int start, int end, const RECT& inner);

// The other decade after one was edited: a start not below the end pushes
// the end to start + 1; an end not above the start pulls the start to end - 1.
void CoupleStart(int start, int& end);
void CoupleEnd(int end, int& start);

}  // namespace count_rate
