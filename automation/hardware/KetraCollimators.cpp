/*
 * Reads a collimator's name by index through a short-lived binding, and answers wavelength and
 * beam-path questions from the selected collimator in item_. The name lookup needs only the
 * connection; the others need a selection.
 */
#include "automation/hardware/KetraCollimators.h"

#include <cstring>

CString CKetraCollimators::GetCollimatorName(LONG index) {
  if (!m_bConnected) return CString();
  const LONG count = GetCount();
  if (count < 1 || index < 0 || index > count - 1) return CString();
  VARIANT number;
  VariantInit(&number);
  number.vt = VT_I2;
  number.iVal = static_cast<SHORT>(index);
  // A driver of this call only: the selection stays as it is, and the
  // collimator is let go on every way out.
  CKqvProxy<ICollim> collimator;
  IDispatch* device = collection_.pItem(number);
  if (!AttachItem(&collimator, &collection_, device, "Collimator")) {
    // A failed attach leaves the reference from pItem with this call, so it is released here;
    // after a successful attach, DetachObject ends the binding.
    if (device) device->Release();
    return CString();
  }
  const CString name = collimator.strName();
  DetachObject(&collimator, "Collimator");
  return name;
}

BOOL CKetraCollimators::GetCollPositionFromWavelength(LONG wavelength, double* position) {
  return FromWavelength(position, [&](SHORT* found) { return item_.dCollPosFromWavelength(wavelength, found); });
}

BOOL CKetraCollimators::GetPHZPositionFromWavelength(LONG wavelength, double* position) {
  return FromWavelength(position, [&](SHORT* found) { return item_.dPHZPosFromWavelength(wavelength, found); });
}

BOOL CKetraCollimators::IsKqvCollimator() {
  if (!Selected()) return FALSE;
  const CString summary = item_.strSummary();
  // An empty summary gives TRUE as well, while "FCS2" gives FALSE.
  return std::strncmp(static_cast<LPCSTR>(summary), "FCS", 3) != 0;
}
