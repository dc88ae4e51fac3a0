#include "dataserver/topography/DiagramAxis.h"

#include <cmath>
#include <utility>

#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/foundation/TextBuffer.h"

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

namespace {
double TickStep(double range) {
  if (!(range > 0) || !std::isfinite(range)) return 1.0;
  const double rough = range / 10;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double factor : {1.0, 2.0, 5.0})
    if (factor * power >= rough) return factor * power;
  return 10 * power;
}
}  // namespace

double CDiagramAxis::GetTickValue(int i) const {
  const double step = TickStep(m_visibleMaximum - m_visibleMinimum);
  return std::ceil(m_visibleMinimum / step - 1e-9) * step + i * step;
}

char* CDiagramAxis::GetTickLabel(int i) const {
  const double range = m_visibleMaximum - m_visibleMinimum;
  const double value = GetTickValue(i);
  if (i < 0 || i > 1000 || value > m_visibleMaximum + 0.0001 * range) return nullptr;
  CSafeString text;
  // A tick that lands next to zero reads as zero.
  FormatValue(std::fabs(value) < 1e-9 * range ? 0.0 : value, text);
  return StrDuplicate(text);
}
