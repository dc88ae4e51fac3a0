#pragma once
// Which tick labels an axis draws when its labels crowd one another.
#include <vector>

#include "platform/base/WinTypes.h"

struct TickLabelPlace {
  RECT box;     // the label's number, the blanks around it left off
  bool decade;  // a decade of a logarithmic axis
};

// The labels kept, in the labels' order: the two ends first; then the
// decades, as many as keep one step between them (every decade, else every
// second from the first, every third, ...) so that the kept ones spread
// evenly over the axis; then the rest in order along the axis. A label is
// kept when it lies between the bounds' ends along the axis and keeps the
// gap to every label kept before it.
std::vector<bool> UncrowdedTickLabels(const std::vector<TickLabelPlace>& labels, const RECT& bounds, bool vertical,
                                      int gap);
