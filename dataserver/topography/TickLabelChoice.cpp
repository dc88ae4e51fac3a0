#include "dataserver/topography/TickLabelChoice.h"

std::vector<bool> UncrowdedTickLabels(const std::vector<TickLabelPlace>& labels, const RECT& bounds, bool vertical,
                                      int gap) {
  const int n = static_cast<int>(labels.size());
  std::vector<bool> kept(n, false);
  auto fits = [&](int i, const std::vector<bool>& with) {
    const RECT& box = labels[i].box;
    if (vertical ? box.top < bounds.top || box.bottom > bounds.bottom : box.left < bounds.left || box.right > bounds.right)
      return false;
    for (int j = 0; j < n; ++j) {
      if (j == i || !with[j]) continue;
      const RECT& other = labels[j].box;
      const bool apart = vertical ? box.bottom + gap <= other.top || other.bottom + gap <= box.top
                                  : box.right + gap <= other.left || other.right + gap <= box.left;
      if (!apart) return false;
    }
    return true;
  };
  if (n > 0) kept[0] = fits(0, kept);
  if (n > 1) kept[n - 1] = fits(n - 1, kept);
  // The decades at the smallest step at which every one of them fits; the
  // step counts from the first decade, an end or not.
  std::vector<int> decades;
  for (int i = 0; i < n; ++i)
    if (labels[i].decade) decades.push_back(i);
  const int count = static_cast<int>(decades.size());
  for (int step = 1; step <= count; ++step) {
    std::vector<bool> trial = kept;
    bool all = true;
    for (int k = 0; k < count && all; k += step) {
      const int i = decades[k];
      if (i == 0 || i == n - 1) continue;
      all = fits(i, trial);
      trial[i] = all;
    }
    if (all) {
      kept = trial;
      break;
    }
  }
  for (int i = 1; i < n - 1; ++i)
    if (!kept[i] && !labels[i].decade) kept[i] = fits(i, kept);
  return kept;
}
