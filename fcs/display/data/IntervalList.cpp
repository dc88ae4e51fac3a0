/*
 * Cleans up a flat list of start and end values in place: each pair is oriented, a copy is sorted
 * through the shared start comparison, and one sweep writes merged intervals over the front of the
 * array.
 */
#include "fcs/display/data/IntervalList.h"

#include <algorithm>
#include <utility>
#include <vector>

int CompareIntervalStart(const double* left, const double* right) {
  if (left[0] < right[0]) return -1;
  return left[0] == right[0] ? 0 : 1;
}

void NormalizeIntervals(double* values, int& count) {
  if (!values || count < 2) return;
  const int pairs = count / 2;
  for (int i = 0; i < pairs; ++i)
    if (values[2 * i + 1] < values[2 * i]) std::swap(values[2 * i], values[2 * i + 1]);
  std::vector<std::pair<double, double>> sorted;
  try {
    sorted.reserve(static_cast<size_t>(pairs));
  } catch (...) {
    return;  // the oriented list, as it is
  }
  for (int i = 0; i < pairs; ++i) sorted.emplace_back(values[2 * i], values[2 * i + 1]);
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
    const double left[2] = {a.first, a.second}, right[2] = {b.first, b.second};
    return CompareIntervalStart(left, right) < 0;
  });
  const bool odd = count % 2 != 0;
  const double last = odd ? values[count - 1] : 0;
  int kept = 0;
  for (size_t i = 0; i < sorted.size();) {
    // This drops an empty pair only where an interval would begin; one lying inside a wider
    // interval is absorbed by the merge below.
    if (sorted[i].first == sorted[i].second) {
      ++i;
      continue;
    }
    double start = sorted[i].first, end = sorted[i].second;
    size_t j = i + 1;
    // With (1,3), (2,5), (5,6) the first interval grows to (1,5) and stops, since 5 < 5 fails;
    // four doubles remain.
    for (; j < sorted.size() && sorted[j].first < end; ++j) end = std::max(end, sorted[j].second);
    values[2 * kept] = start;
    values[2 * kept + 1] = end;
    ++kept;
    i = j;
  }
  count = 2 * kept;
  if (odd) values[count++] = last;
}
