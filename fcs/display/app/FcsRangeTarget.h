#pragma once
// What the range-picking dialogs ask of an FCS document whose window the
// user clicks: whether it takes ranges, the ranges it shows, and the range
// marked in its diagram. The FCS document implements it.
#include "platform/base/WinTypes.h"

class IFcsRangeTarget {
 public:
  virtual ~IFcsRangeTarget() = default;
  // Whether the document shows raw count-rate data ranges can be picked in.
  virtual BOOL AcceptsRanges() const = 0;
  // Ten pairs (start, end) in seconds; count is the number of pairs (10).
  virtual void SetSelectionRanges(const double* pairs, int count) = 0;
  virtual void ShowSelectionRanges(BOOL enable) = 0;
  // The range marked in the document's diagram; FALSE without one.
  virtual BOOL GetSelectedRange(double& start, double& end) = 0;
};
