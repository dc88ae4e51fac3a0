#pragma once
// CDiagramDataSource: values a series takes from its user instead of a
// buffer (the point-scan views supply one). With column queries the
// diagram draws the series' line column by column from the source's
// extremes, so a long curve costs one query per plot column.
//
// Owner: the user; a series only points at it. Drawing thread.
#include "platform/base/WinTypes.h"

class CDiagramDataSource {
 public:
  virtual ~CDiagramDataSource() = default;
  virtual double GetValue(int index) = 0;
  virtual double GetMinimum() = 0;
  virtual double GetMaximum() = 0;
  // Non-zero when the three queries below answer.
  virtual int HasColumnQueries() = 0;
  // The point at or before x, from which the line enters the plot.
  virtual int GetPointBefore(double x, double* pointX, double* pointY) = 0;
  // The point at or after x, at which the line leaves.
  virtual int GetPointAfter(double x, double* pointX, double* pointY) = 0;
  // Non-zero when values lie in [x0, x1): the first, the two extremes and
  // the last of them, joined in this order.
  virtual int QueryColumn(double x0, double x1, double* first, double* extreme1, double* extreme2, double* last) = 0;
};
