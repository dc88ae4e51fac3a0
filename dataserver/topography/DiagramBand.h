#pragma once
// CDiagramBand: an x interval of a curve shaded behind the curves: from
// the curve's value at the first index to its value at the last index,
// filled with the colour and outlined in black with the pen style.
//
// Owner: the series it is added to (CDiagramSeries::AddBand). Plain data.
#include "platform/win/gdi/WinGdi.h"

struct CDiagramBand {
  COLORREF m_fillColour = 0;
  int m_first = 0, m_last = 0;  // value indices of the owning series
  int m_penStyle = PS_SOLID;
};
