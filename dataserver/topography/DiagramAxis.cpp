#include "dataserver/topography/DiagramAxis.h"

#include <cmath>
#include <utility>

#include "dataserver/foundation/ModuleStrings.h"

BOOL CDiagramAxis::SetTitle(UINT stringId) {
  CSafeString text;
  if (!LoadModuleString(stringId, text)) return FALSE;
  m_title = text;
  return TRUE;
}

void CDiagramAxis::SetRange(double minimum, double maximum) {
  if (maximum < minimum) std::swap(minimum, maximum);
  m_minimum = minimum, m_maximum = maximum;
  ResetZoom();
}

void CDiagramAxis::Zoom(double minimum, double maximum) {
  if (maximum < minimum) std::swap(minimum, maximum);
  m_visibleMinimum = minimum, m_visibleMaximum = maximum;
}

void CDiagramAxis::ResetZoom() {
  m_visibleMinimum = m_minimum;
  m_visibleMaximum = m_maximum;
}

void CDiagramAxis::FormatValue(double value, CSafeString& text) const {
  double shown = value * UnitFactor();
  // Below the resolution a value reads as its nearest step.
  const double step = m_resolution * UnitFactor();
  if (step > 0) shown = std::round(shown / step) * step;
  text.Format("%g%s", shown, UnitSuffix());
}
