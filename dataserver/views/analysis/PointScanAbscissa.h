#pragma once
// The time window a point-scan diagram shows and its scroll bar: the whole
// scan, a window of a number of samples or a window of a time. A diagram
// that showed the newest data follows it when the scan grows; one the user
// scrolled away keeps its window.
//
// Plain functions over the time of each time point (seconds from the
// first); the diagram panes call them on the user-interface thread.
#include <vector>

enum PointScanAbscissaMode : int { kAbscissaFullRange = 0, kAbscissaSampleCount = 1, kAbscissaTimeRange = 2 };

struct PointScanAbscissa {
  int mode = kAbscissaFullRange;
  int sampleCount = 2;      // N: samples in the window
  double timeRange = 1.0;   // w: seconds in the window
  int samplesPerLine = 1;   // S
  int fillLevel = 0;        // c: time points received
  std::vector<double> times;  // t(i), i < time points

  // t(i), held to the known time points; 0 without any.
  double Time(int i) const;
  // max(2, ceil(N / S)) lines.
  int WindowLines() const;
  int Window() const { return sampleCount < 2 ? 2 : sampleCount; }
  double Width() const { return timeRange < 0.001 ? 0.001 : timeRange; }
};

struct AbscissaRange {
  double start = 0, end = 1;
};

struct AbscissaScrollBar {
  bool shown = false;
  int maximum = 0, page = 0, position = 0;  // the minimum is 0
};

// Whether the window ending at `shownMaximum` (the axis' full maximum) held
// the newest data, `lastTime` being the time of the last sample shown.
bool IsFollowingNewest(const PointScanAbscissa& a, double lastTime, double shownMaximum);
// The window of a rebuild; `old` (with its full minimum and maximum) when a
// diagram was shown before.
AbscissaRange RebuildRange(const PointScanAbscissa& a, bool following, const AbscissaRange* old);
// The window when the abscissa mode or its number changes.
AbscissaRange ModeRange(const PointScanAbscissa& a, bool following, const AbscissaRange& old);
// The last pane's horizontal scroll bar for a window starting at `shownMinimum`.
AbscissaScrollBar ScrollBarFor(const PointScanAbscissa& a, double shownMinimum);
