/*
 * Sets the drawing options that distinguish the FCS diagram and marks an axis for exact range
 * tests before the base takes it; null passes unmarked.
 */
#include "fcs/display/charts/FcsDiagram.h"

CFcsDiagram::CFcsDiagram() {
  m_axisPens = TRUE;
  m_textLineColours = TRUE;
  m_whitePlotBuffer = TRUE;
  m_leaveOutCrowdedLabels = TRUE;
  m_cursor1XColour = RGB(255, 0, 0);
  m_cursor2XColour = RGB(0, 0, 255);
}

void CFcsDiagram::SetXAxis(CDiagramAxis* axis) {
  if (axis) axis->m_exactRangeTests = TRUE;
  CDiagram::SetXAxis(axis);
}

void CFcsDiagram::SetYAxis(CDiagramAxis* axis) {
  if (axis) axis->m_exactRangeTests = TRUE;
  CDiagram::SetYAxis(axis);
}
