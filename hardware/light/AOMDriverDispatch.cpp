#include "hardware/light/AOMDriverDispatch.h"

#include "hardware/light/AOMDriverOle.h"

namespace yrel::hardware {

using O = CAOMDriverOle;

STDMETHODIMP AOMDriverDispatch::get_LaserWavelength(LONG* nm) {
  return Answer(nm, [](O& o) { return LONG(o.lReadLaserWavelength()); });
}
STDMETHODIMP AOMDriverDispatch::put_LaserWavelength(LONG nm) {
  return Do([nm](O& o) { o.WriteLaserWavelength(int(nm)); });
}
STDMETHODIMP AOMDriverDispatch::get_DriverFrequency(DOUBLE* f) {
  return Answer(f, [](O& o) { return o.dReadFrequency(); });
}
STDMETHODIMP AOMDriverDispatch::put_DriverFrequency(DOUBLE f) {
  return Do([f](O& o) { o.dWriteFrequency(f); });
}
STDMETHODIMP AOMDriverDispatch::get_DriverPower(LONG* p) {
  return Answer(p, [](O& o) { return LONG(o.lReadPower()); });
}
STDMETHODIMP AOMDriverDispatch::put_DriverPower(LONG p) {
  return Do([p](O& o) { o.lWritePower(int(p)); });
}
STDMETHODIMP AOMDriverDispatch::get_PLLState(SHORT* s) {
  return Answer(s, [](O& o) { return o.iReadPLLState(); });
}
STDMETHODIMP AOMDriverDispatch::put_PLLState(SHORT s) {
  return Do([s](O& o) { o.iWritePLLState(s); });
}
STDMETHODIMP AOMDriverDispatch::bStore(SHORT* r) {
  return Answer(r, [](O& o) {
    o.StoreLaserWavelength();
    return YesNo(o.bStoreAOMData(true));
  });
}
STDMETHODIMP AOMDriverDispatch::lIncrementPower(LONG inc, LONG* p) {
  return Answer(p, [inc](O& o) { return LONG(o.lIncPower(int(inc))); });
}
STDMETHODIMP AOMDriverDispatch::dIncrementFrequency(LONG inc, DOUBLE* f) {
  return Answer(f, [inc](O& o) { return o.dIncFrequency(int(inc)); });
}
STDMETHODIMP AOMDriverDispatch::lMaxPower(LONG* p) {
  return Answer(p, [](O& o) { return LONG(o.lReadMaxPower()); });
}
STDMETHODIMP AOMDriverDispatch::lMinPower(LONG* p) {
  return Answer(p, [](O& o) { return LONG(o.lReadMinPower()); });
}
// The two frequency members call the slots whose names are swapped.
STDMETHODIMP AOMDriverDispatch::dMinFrequency(DOUBLE* f) {
  return Answer(f, [](O& o) { return o.dReadMaxFrequency(); });
}
STDMETHODIMP AOMDriverDispatch::dMaxFrequency(DOUBLE* f) {
  return Answer(f, [](O& o) { return o.dReadMinFrequency(); });
}
STDMETHODIMP AOMDriverDispatch::lMinimumLaserWavelength(LONG* nm) {
  return Answer(nm, [](O& o) { return LONG(o.lReadMinWavelengthWithLaser()); });
}
STDMETHODIMP AOMDriverDispatch::lMaximumLaserWavelength(LONG* nm) {
  return Answer(nm, [](O& o) { return LONG(o.lReadMaxWavelengthWithLaser()); });
}
STDMETHODIMP AOMDriverDispatch::CalculateFrqFromWavelength(DOUBLE nm, DOUBLE* f) {
  return Answer(f, [nm](O& o) { return o.CalculateFrqFromWavelength(nm); });
}
STDMETHODIMP AOMDriverDispatch::bStoreFreqInDB(LONG nm1, DOUBLE f1, LONG nm2, DOUBLE f2, SHORT* r) {
  return Answer(r, [=](O& o) { return YesNo(o.StoreFreqInDB(int(nm1), f1, int(nm2), f2)); });
}
STDMETHODIMP AOMDriverDispatch::bStorePowerInDB(LONG p, SHORT* r) {
  return Answer(r, [p](O& o) { return YesNo(o.StorePowerInDB(int(p))); });
}
STDMETHODIMP AOMDriverDispatch::bRestoreDB(LONG nm1, DOUBLE f1, LONG nm2, DOUBLE f2, SHORT* r) {
  return Answer(r, [=](O& o) { return YesNo(o.RestoreDB(int(nm1), f1, int(nm2), f2)); });
}
STDMETHODIMP AOMDriverDispatch::bSynchronize(SHORT* r) {
  return Answer(r, [](O& o) { return YesNo(o.Synchronize()); });
}

}  // namespace yrel::hardware
