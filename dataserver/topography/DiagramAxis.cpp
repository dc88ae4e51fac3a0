#include "dataserver/topography/DiagramAxis.h"

#include <cmath>
#include <utility>

#include "dataserver/foundation/ModuleStrings.h"
#include "platform/base/MulDiv.h"
#include "platform/win/gdi/WinGdi.h"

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

char* CDiagramAxis::FormatValueCopy(double value, double scale) const {
  CSafeString text;
  FormatValue(value * scale, text);
  return text.Duplicate();
}

char* CDiagramAxis::CopyTitle() const { return m_title.Duplicate(); }

void CDiagramAxis::SetUnitFactor(int slot, double factor) {
  if (InSlot(slot)) m_unitFactor[slot] = factor;
}

void CDiagramAxis::SetUnitTextId(int slot, UINT stringId) {
  if (InSlot(slot)) m_unitText[slot] = stringId;
}

void CDiagramAxis::SetAlternateUnitTextId(int slot, UINT stringId) {
  if (InSlot(slot)) m_alternateText[slot] = stringId;
}

void CDiagramAxis::SelectUnit(int slot) {
  if (InSlot(slot)) m_unit = slot;
}

double CDiagramAxis::GetTickValue(int tick) const {
  if (m_ticks <= 1) return m_visibleMinimum;
  return m_visibleMinimum + (m_visibleMaximum - m_visibleMinimum) * tick / (m_ticks - 1);
}

BOOL CDiagramAxis::GetTickLabel(int tick, CSafeString& text) const {
  text.Empty();
  if (tick < 0 || tick >= m_ticks) return FALSE;
  FormatValue(GetTickValue(tick), text);
  return TRUE;
}

namespace {

HFONT FontOfPoints(HDC dc, int points) {
  const int perInch = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
  return CreateFontA(-MulDiv(points, perInch, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
}

}  // namespace

HFONT CDiagramAxis::CreateTitleFont(HDC dc) const { return FontOfPoints(dc, m_titlePoints); }

HFONT CDiagramAxis::CreateLabelFont(HDC dc) const { return FontOfPoints(dc, m_labelPoints); }
