#pragma once
// What a histogram diagram shows of a channel's bin counts: the bins left
// after the ignore options, their largest count and where it lies, the
// first and last non-zero bin, and the two text lines about them.
// Intensities are bin numbers (shifted by one when black is ignored) times
// the step. Plain functions; any thread.
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

struct HistogramOptions {
  int step = 1;                 // bin width, at least 1
  BOOL ignoreBlack = FALSE;     // bin 0 left out (button 2024)
  BOOL ignoreHighest = FALSE;   // the last bin left out (2025)
  BOOL ignoreLowest4 = FALSE;   // counts below 4 % of a plane's pixels cleared (2023)
  long long pixelsPerPlane = 0; // samples per line x lines
};

struct HistogramCurve {
  int firstBin = 0;             // the first shown bin
  std::vector<int> counts;      // the shown bins' counts
  long long maximum = 0;        // largest shown count
  int maximumBin = 0;           // first shown bin holding it (index into the bins)
  int firstNonZero = -1, lastNonZero = -1;  // bins; -1 when all are zero
  // (bin + 1 if black is ignored, else bin) x step
  long long Intensity(int bin, const HistogramOptions& o) const {
    return static_cast<long long>(o.ignoreBlack ? bin + 1 : bin) * o.step;
  }
  std::string MaximumText(const HistogramOptions& o) const;
  std::string RangeText(const HistogramOptions& o) const;
};

// FALSE when no bin is left to show.
BOOL MakeHistogramCurve(const DWORD* bins, int count, const HistogramOptions& options, HistogramCurve* curve);
