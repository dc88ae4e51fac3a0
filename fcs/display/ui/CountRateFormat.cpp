/*
 * Turns a value into what the window paints, as text and as filled bar segments, and keeps a pair
 * of decades in order. Decade i covers 10^i to 10^(i+1), and the labels, colours and segments
 * share that index.
 */
#include "fcs/display/ui/CountRateFormat.h"

#include <cmath>
#include <cstdio>

namespace count_rate {

std::string FormatValue(int displayType, int unit, double value) {
  char text[64];
  if (!std::isfinite(value)) value = 0;
  if (displayType == kCorrelation) {
    std::snprintf(text, sizeof text, "%.3lf", value);
  } else if (unit == kHz) {
    std::snprintf(text, sizeof text, "%.0lf", value);
  } else {
    // The decimals fall as the value grows: 250 Hz reads 0.250, 1234 Hz reads 1.23 and 250000 Hz
    // reads 250.
    const int decimals = value < 1000 ? 3 : value < 10000 ? 2 : value < 100000 ? 1 : 0;
    std::snprintf(text, sizeof text, "%.*lf", decimals, value / 1000);
  }
  return text;
}

const char* DecadeLabel(int decade) {
  static const char* const kLabels[kDecades] = {"1", "10", "100", "1k", "10k", "100k", "1M", "10M"};
  return decade >= 0 && decade < kDecades ? kLabels[decade] : "";
}

COLORREF DecadeColour(int decade) {
  static const COLORREF kColours[kDecades - 1] = {RGB(47, 239, 0),  RGB(95, 223, 0), RGB(143, 207, 0), RGB(191, 191, 0),
                                                  RGB(207, 143, 0), RGB(223, 95, 0), RGB(239, 47, 0)};
  return decade >= 0 && decade < kDecades - 1 ? kColours[decade] : RGB(0, 0, 0);
}

std::vector<BarSegment> LayoutBar(double value, int start, int end, const RECT& inner) {
  std::vector<BarSegment> segments;
  if (start >= end) return segments;
  const long width = inner.right - inner.left;
  for (int i = start; i < end; ++i) {
    // Both edges come from one formula, so neighbours meet without gaps: a width of 100 over three
    // decades is cut at 0, 33, 66 and 100.
    const int left = static_cast<int>(inner.left + width * (i - start) / (end - start));
    const int right = static_cast<int>(inner.left + width * (i + 1 - start) / (end - start));
    BarSegment segment{i, RECT{left, inner.top, right, inner.bottom}, 0};
    const int span = right - left;
    // The fill is logarithmic within a decade. For 500 and a span of 100, segments 0 and 1 are
    // full and segment 2 gets 0.699 of the span, 69 pixels.
    if (std::isfinite(value) && value > 0) {
      if (value > std::pow(10.0, i + 1)) segment.filled = span;
      else if (value >= std::pow(10.0, i)) segment.filled = static_cast<int>((std::log10(value) - i) * span);
    }
    segments.push_back(segment);
  }
  return segments;
}

void CoupleStart(int start, int& end) {
  if (start >= end) end = start + 1;
}

void CoupleEnd(int end, int& start) {
  if (end <= start) start = end - 1;
}

}  // namespace count_rate
