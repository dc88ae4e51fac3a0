/*
 * Reads one laser line's data in a single server call and hands it out through optional pointers,
 * as zeros and an empty name when not connected.
 */
#include "automation/hardware/KetraLaserLines.h"

#include "platform/com/Bstr.h"

BOOL CKetraLaserLines::GetLineInfo(LONG index, LONG* wavelength, double* attenuation, SHORT* on, CString* laser) {
  LONG nm = 0;
  double percent = 0.0;
  SHORT lineOn = 0;
  BSTR name = nullptr;  // an empty name going in
  BOOL found = FALSE;
  try {
    if (m_bConnected) found = lines_.bLineInfo(index, &nm, &percent, &lineOn, &name) != 0;
  } catch (...) {
    // The name may already be set when the call throws; SysFreeString also accepts null.
    SysFreeString(name);
    throw;
  }
  if (wavelength) *wavelength = nm;
  if (attenuation) *attenuation = percent;
  if (on) *on = lineOn;
  if (laser) *laser = CString(name ? yrel::com::BstrToUtf8(name).c_str() : "");
  SysFreeString(name);
  return found;
}
