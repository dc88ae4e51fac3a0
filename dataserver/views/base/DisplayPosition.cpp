/*
 * Sets and reads the display's position parameters through two helpers that take the field as a
 * member pointer. Each setter names the field it reports and the parameter method that changes it,
 * and these two must belong together, or a view would put back the wrong position.
 */
#include "dataserver/views/base/DisplayPosition.h"

#include "dataserver/display/ImageDisplay.h"

namespace {

using Setter = void (CDisplayParameters::*)(int);

int Exchange(CImageDisplay* display, int CDisplayParameters::*field, Setter set, int value) {
  if (!display) return 0;
  CDisplayParameters& p = display->Parameters();
  // Read before the setter runs, because afterwards the old value is gone and the caller could not
  // restore it.
  const int previous = p.*field;
  (p.*set)(value);
  return previous;
}

int Read(const CImageDisplay* display, int CDisplayParameters::*field) {
  // The cast is there to reach Parameters() from a const display; the field is then only read.
  return display ? const_cast<CImageDisplay*>(display)->Parameters().*field : 0;
}

}  // namespace

int IDisplayPosition::SetSectionX(int x) {
  return Exchange(m_display, &CDisplayParameters::m_sectionX, &CDisplayParameters::SetSectionX, x);
}
int IDisplayPosition::SetSectionY(int y) {
  return Exchange(m_display, &CDisplayParameters::m_sectionY, &CDisplayParameters::SetSectionY, y);
}
int IDisplayPosition::SetSectionZ(int z) {
  return Exchange(m_display, &CDisplayParameters::m_sectionZ, &CDisplayParameters::SetSectionZ, z);
}
int IDisplayPosition::SetTimeIndex(int time) {
  return Exchange(m_display, &CDisplayParameters::m_timeIndex, &CDisplayParameters::SetTimeIndex, time);
}
int IDisplayPosition::SetPlane(int plane) {
  return Exchange(m_display, &CDisplayParameters::m_plane, &CDisplayParameters::SetPlane, plane);
}
int IDisplayPosition::GetSectionX() const { return Read(m_display, &CDisplayParameters::m_sectionX); }
int IDisplayPosition::GetSectionY() const { return Read(m_display, &CDisplayParameters::m_sectionY); }
int IDisplayPosition::GetSectionZ() const { return Read(m_display, &CDisplayParameters::m_sectionZ); }
int IDisplayPosition::GetTimeIndex() const { return Read(m_display, &CDisplayParameters::m_timeIndex); }
int IDisplayPosition::GetPlane() const { return Read(m_display, &CDisplayParameters::m_plane); }
