/*
 * Reduces raw bin counts to the bins left by the ignore options, finds their extremes, and words
 * the result as two text lines.
 */
#include "dataserver/views/analysis/HistogramCurve.h"

#include <cstdio>

BOOL MakeHistogramCurve(const DWORD* bins, int count, const HistogramOptions& o, HistogramCurve* curve) {
  if (!bins || !curve || count <= 0) return FALSE;
  // The floor is cut to a whole count: 262144 pixels give 10485, so a bin of 10484 is cleared and
  // one of 10485 is kept.
  const long long floor4 = o.ignoreLowest4 ? static_cast<long long>(static_cast<int>(o.pixelsPerPlane * 0.04)) : 0;
  const int first = o.ignoreBlack ? 1 : 0;
  const int end = o.ignoreHighest ? count - 1 : count;
  HistogramCurve c;
  c.firstBin = first;
  for (int b = first; b < end; ++b) {
    const long long v = static_cast<long long>(bins[b]) < floor4 ? 0 : bins[b];
    c.counts.push_back(static_cast<int>(v));
    // The first shown bin is taken even at zero, so maximumBin names a shown bin; on a tie the
    // lower bin stays.
    if (c.counts.size() == 1 || v > c.maximum) c.maximum = v, c.maximumBin = b;
    if (v != 0) {
      if (c.firstNonZero < 0) c.firstNonZero = b;
      c.lastNonZero = b;
    }
  }
  if (c.counts.empty()) return FALSE;
  *curve = std::move(c);
  return TRUE;
}

std::string HistogramCurve::MaximumText(const HistogramOptions& o) const {
  char text[128];
  // Intensity expects an index counted from firstBin: with black ignored, bin 5 passes 4 and, at
  // step 4, reads 20.
  std::snprintf(text, sizeof text, "Maximum frequency is %lld at Intensity = %lld .", maximum,
                Intensity(maximumBin - firstBin, o));
  return text;
}

std::string HistogramCurve::RangeText(const HistogramOptions& o) const {
  if (firstNonZero < 0) return "No values found.";
  char text[128];
  std::snprintf(text, sizeof text, "Values found from Minimum = %lld  to Maximum = %lld .",
                Intensity(firstNonZero - firstBin, o), Intensity(lastNonZero - firstBin, o));
  return text;
}
