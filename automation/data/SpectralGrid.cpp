/*
 * Does the whole-channel arithmetic for spectral ranges: fitting a stepped range to the grid,
 * moving a range with the detector's centre and cutting overlaps.
 */
#include "automation/data/SpectralGrid.h"

namespace kqv::spectral {
namespace {

LONG Within(LONG value, LONG low, LONG high) { return value < low ? low : value > high ? high : value; }

}  // namespace

void FitLambda(Range& range, LONG& steps, double lowest, double highest, LONG channels, double bandwidth) {
  const double h = bandwidth;
  if (h <= 0.0) return;
  const LONG half = channels / 2;
  double s = range.start;
  LONG n = steps < 1 ? 1 : steps;  // a step count of 0 would divide by zero
  // Channels per step, rounded: 60 nm in 3 steps at 10 nm gives 2.
  LONG l = static_cast<LONG>((range.end - s) / n / h + 0.5);
  if (l < 1) l = 1;
  LONG i = 0;
  while (i <= half && !(lowest - 0.1 < s + i * h && s + i * h < highest + 0.1)) ++i;
  // With lowest 400, h 10 and a start of 437, the start becomes 430.
  if (lowest - 0.1 < s + (i - 1) * h) s = lowest - static_cast<LONG>((lowest - s) / h) * h;
  else if (i > half) s = lowest - half * h;
  LONG m = l * n;
  double e = s + m * h;
  // Each round drops one whole step of l channels; the last step stays even if it ends beyond the
  // window.
  while (e > highest + half * h + 0.1 && n >= 2) {
    --n;
    m -= l;
    e = s + m * h;
  }
  range.start = s;
  range.end = e;
  steps = n;
}

Range Shift(const Range& range, double previousCentre, double centre, LONG channels, double bandwidth) {
  if (bandwidth <= 0.0) return range;
  const double h = bandwidth;
  const LONG half = channels / 2;
  // Edges become channel numbers: with 32 channels of 10 nm around 500, 450-550 gives 11 and 21,
  // and a new centre of 520 gives 470-570.
  const LONG e1 = Within(static_cast<LONG>(half - (previousCentre - range.start) / h + 0.5), 0, channels);
  const LONG e2 = Within(static_cast<LONG>((range.end - previousCentre) / h + half + 0.5), 0, channels);
  return Range{centre - (half - e1) * h, centre + (e2 - half) * h};
}

BOOL ResolveOverlap(Range& range, const std::vector<Range>& others, double upper) {
  double s = range.start, e = range.end;
  BOOL changed = FALSE;
  for (const Range& other : others) {
    const double sj = other.start, ej = other.end;
    if (s <= sj && e > sj) {
      // 500-560 against 540-600 becomes 500-540; 500-700, which covers the other range, keeps only
      // its upper part, 600-700.
      if (e <= ej) e = sj;
      else s = ej;
      changed = TRUE;
    }
    if (s >= sj && e <= ej && s < e) {
      s = upper;
      e = upper;
      changed = TRUE;
    }
    if (s < ej && e >= ej) {
      if (s >= sj) s = ej;
      else e = sj;
      changed = TRUE;
    }
  }
  if (changed) {
    if (s == e) s = e = upper;
    range.start = s;
    range.end = e;
  }
  return changed;
}

}  // namespace kqv::spectral
