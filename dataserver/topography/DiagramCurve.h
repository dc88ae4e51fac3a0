#pragma once
// CDiagramCurve: one curve of a diagram: its values by index, the range of
// indices that it shows (first and last, inclusive) and the smallest and
// largest of the values shown.
//
// Owner: the diagram or view that draws it. Threads: the drawing thread.
#include <vector>

#include "platform/base/WinTypes.h"

class CDiagramCurve {
 public:
  // Copies count values; the shown range becomes all of them.
  BOOL SetValues(const double* values, int count);
  // 0.0 outside the values.
  double GetValue(int index) const;
  int GetCount() const { return static_cast<int>(m_values.size()); }
  // The shown range, clamped to the values (an empty curve shows none).
  void SetShownRange(int first, int last);
  int GetFirstIndex() const { return m_first; }
  int GetLastIndex() const { return m_last; }
  // Over the shown range; 0.0 for an empty curve.
  double GetMinimum() const;
  double GetMaximum() const;

 private:
  std::vector<double> m_values;
  int m_first = 0, m_last = -1;
};
