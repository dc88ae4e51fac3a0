/*
 * Keeps the oblique cut in the display's general-purpose parameter slots. Integers 0 to 2 hold the
 * centre x, y, z and real values 0 and 1 the angles about x and z, so other code that writes these
 * slots moves the cut.
 */
#include "dataserver/views/base/DisplaySection.h"

#include "dataserver/display/ImageDisplay.h"

void IDisplaySection::SetHotSpot(int x, int y, int z) {
  if (!m_display) return;
  CDisplayParameters& p = m_display->Parameters();
  p.SetInteger1(x);
  p.SetInteger2(y);
  p.SetInteger3(z);
}

int IDisplaySection::GetHotSpotX() const { return m_display ? m_display->Parameters().m_integers[0] : 0; }
int IDisplaySection::GetHotSpotY() const { return m_display ? m_display->Parameters().m_integers[1] : 0; }
int IDisplaySection::GetHotSpotZ() const { return m_display ? m_display->Parameters().m_integers[2] : 0; }

void IDisplaySection::SetAngleX(double degrees) {
  if (m_display) m_display->Parameters().SetRealValue1(degrees);
}
double IDisplaySection::GetAngleX() const { return m_display ? m_display->Parameters().m_realValues[0] : 0; }

void IDisplaySection::SetAngleZ(double degrees) {
  if (m_display) m_display->Parameters().SetRealValue2(degrees);
}
double IDisplaySection::GetAngleZ() const { return m_display ? m_display->Parameters().m_realValues[1] : 0; }

void IDisplaySection::SetInterpolation(BOOL on) {
  // Any nonzero BOOL is stored as 1.
  if (m_display) m_display->Parameters().SetFurtherFlag(on ? 1 : 0);
}
BOOL IDisplaySection::GetInterpolation() const {
  return m_display && m_display->Parameters().m_furtherFlag ? TRUE : FALSE;
}
