#pragma once
// Interval lists: pairs of doubles (start, end) turned into an ordered list
// of disjoint, non-empty intervals in place. The document's selection ranges
// and the user cut sections of a re-correlation use it.
#include "platform/base/WinTypes.h"

// -1, 0 or 1 as the left pair's start lies below, at or above the right
// pair's start; the ends are not compared.
int CompareIntervalStart(const double* left, const double* right);

// `count` doubles read as count / 2 pairs: each pair is oriented (start <=
// end), the pairs are sorted by start, empty ones dropped and overlapping
// ones merged (a pair that starts exactly at the current end stays apart).
// The kept pairs are written from the first one on and `count` becomes the
// number of doubles kept (an odd last double moves behind them).
void NormalizeIntervals(double* values, int& count);
